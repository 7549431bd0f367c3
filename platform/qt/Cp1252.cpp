/*
 * Maps text between Windows-1252 and Qt's UTF-16 through one table for 0x80 to 0x9F, read by index
 * in one direction and searched in the other. Bytes outside that range equal their code points.
 */
#include "platform/Cp1252.h"

#include <algorithm>
#include <array>

namespace {

// Unicode code points of the bytes 0x80 to 0x9F; all other bytes are Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kReplacement = '?';

char ByteFor(char16_t unit)
{
    // U+0080 to U+009F are left to the table, which holds just five of them; the rest become "?".
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    const auto* found = std::find(kHighControls.begin(), kHighControls.end(), unit);
    if (found == kHighControls.end())
        return kReplacement;
    // The position in the table gives the byte: U+2122 stands at index 25, so it becomes 0x99.
    return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

} // namespace

QString FromCp1252(std::string_view text)
{
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte);
    }
    return result;
}

std::string ToCp1252(QStringView text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // Both halves are consumed here; passed to ByteFor singly, they would give two question
        // marks.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += kReplacement;
            ++i;
            continue;
        }
        result += ByteFor(unit.unicode());
    }
    return result;
}
