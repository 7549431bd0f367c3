/*
 * Hands text between QString and the Cp1252 conversions with explicit lengths, so no terminating
 * NUL is needed.
 */
#include "QtText.h"

#include "Cp1252.h"

QString FromCp1252(std::string_view text)
{
    const std::u16string wide = Utf16FromCp1252(text);
    // QString copies the characters, so the local buffer may go out of scope.
    return QString(reinterpret_cast<const QChar*>(wide.data()),
                   static_cast<qsizetype>(wide.size()));
}

std::string ToCp1252(QStringView text)
{
    return Cp1252FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                               static_cast<std::size_t>(text.size())));
}
