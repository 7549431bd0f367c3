// One process through thousands of rounds of what a user does: a run, a bad count, the
// information box; and the longest count text, a million pasted characters. Nothing may pile up:
// every box opens and closes, the field keeps its text, the die goes exactly as far as the rolls,
// and the process does not grow.

#include "BoxWatcher.h"
#include "MainWindowFixture.h"
#include "QtText.h"
#include "ResidentMemory.h"
#include "TApplication.h"
#include "TDieSource.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr int kRounds = 2000;
constexpr int kSettledRounds = 100;
constexpr std::uint64_t kMiB = 1024 * 1024;

// Lets the event loop run, as the program's own loop would between two user actions, until
// `done` holds; false if it does not within a second.
bool Settle(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Objects whose deletion is left to the event loop go now, as they would in the program.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
        if (clock.elapsed() > 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

QString Title()
{
    return FromCp1252(Application->Title());
}

QString ReportOf(const QString& typed)
{
    return "'" + typed + "' ist kein g\u00FCltiger Integerwert.";
}

// Advances a die of the test's own as a run of `count` rolls advances the program's.
void RollAlongside(TDieSource& die, std::int32_t count)
{
    if (count <= 0)
        return;
    // Small counts roll one by one, independent of the jump-ahead that the run uses.
    if (count <= 1000) {
        for (std::int32_t i = 0; i < count; ++i)
            die.RandomBelow(6);
        return;
    }
    die.Advance(static_cast<std::uint64_t>(count));
}

const struct {
    const char* typed;
    std::int32_t count;
} kUnusualCounts[] = {
    {"2147483647", 2147483647},
    {"0", 0},
    {"-2147483648", INT32_MIN},
    {"$7FFFFFFF", 2147483647},
    {"   9", 9},
    {"-1", -1},
    {"0x10", 16},
};

const char* const kBadCounts[] = {"abc", "", "12x", "2147483648", "--7", "7 ", "$"};

class Soak : public MainWindow {
protected:
    // Waits until the window is active again with the focus in the field, as after every box.
    bool BackInTheField()
    {
        return Settle(
            [this] { return window->isActiveWindow() && QApplication::focusWidget() == field; });
    }

    // Puts a text into the field: typed over the selection, or set at once.
    void PutInField(const QString& text, bool typed)
    {
        field->selectAll();
        if (typed && !text.isEmpty())
            QTest::keyClicks(field, text);
        else
            field->setText(text);
    }

    void PressInField(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(field, key, modifiers);
    }
};

CloseBy WayFor(int round, int box)
{
    constexpr CloseBy kWays[] = {CloseBy::Escape, CloseBy::Enter, CloseBy::OkButton,
                                 CloseBy::CloseBox};
    return kWays[(round + box) % 4];
}

} // namespace

TEST_F(Soak, TwoThousandRoundsOfRunsReportsAndInformationLeaveNothingBehind)
{
    TDieSource expectedDie(TDieSource::Process().State());
    std::uint64_t settledBytes = 0;
    QElapsedTimer clock;
    clock.start();

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_TRUE(BackInTheField());

        // A run: mostly small counts, every tenth round an unusual one (largest, zero, negative,
        // hexadecimal, leading spaces).
        const auto& unusual = kUnusualCounts[(round / 10) % std::size(kUnusualCounts)];
        const bool isUnusual = round % 10 == 9;
        const std::int32_t count = isUnusual ? unusual.count : 1 + round % 50;
        const QString countText =
            isUnusual ? QString::fromLatin1(unusual.typed) : QString::number(count);
        PutInField(countText, round % 2 == 0);
        const auto result = WhenBoxOpens(CloseWith(WayFor(round, 0)));
        PressInField(Qt::Key_Return);
        RollAlongside(expectedDie, count);
        ASSERT_TRUE(result->opened && result->closed) << "result box for " << count;
        EXPECT_EQ(result->className, "TMessageFormWidget");
        EXPECT_EQ(result->caption, Title());
        EXPECT_EQ(result->shownText, "...");
        ASSERT_EQ(TDieSource::Process().State(), expectedDie.State()) << "after a run of " << count;
        EXPECT_EQ(field->text(), countText);
        ASSERT_TRUE(BackInTheField());

        // A count that does not convert: reported, nothing rolled.
        const QString bad = QString::fromLatin1(kBadCounts[round % std::size(kBadCounts)]);
        PutInField(bad, round % 2 == 1);
        const auto report = WhenBoxOpens(CloseWith(WayFor(round, 1)));
        PressInField(Qt::Key_Return);
        ASSERT_TRUE(report->opened && report->closed) << "error report for " << bad.toStdString();
        EXPECT_EQ(report->className, "TStandardMessageBox");
        EXPECT_EQ(report->caption, Title());
        EXPECT_EQ(report->shownText, ReportOf(bad));
        ASSERT_EQ(TDieSource::Process().State(), expectedDie.State())
            << "a bad count rolls nothing";
        EXPECT_EQ(field->text(), bad);
        ASSERT_TRUE(BackInTheField());

        // The information box, by its access key from the field.
        const auto information = WhenBoxOpens(CloseWith(WayFor(round, 2)));
        PressInField(Qt::Key_I, Qt::AltModifier);
        ASSERT_TRUE(information->opened && information->closed);
        EXPECT_EQ(information->caption, "Informationen");
        ASSERT_EQ(TDieSource::Process().State(), expectedDie.State());
        EXPECT_EQ(field->text(), bad);

        if (round + 1 == kSettledRounds) {
            ASSERT_TRUE(BackInTheField());
            settledBytes = ResidentBytes();
        }
    }
    ASSERT_TRUE(BackInTheField());
    const std::uint64_t finalBytes = ResidentBytes();
    std::printf("%d rounds in %.1f s; resident memory after %d rounds %.2f MiB, after %d rounds "
                "%.2f MiB\n",
                kRounds, clock.elapsed() / 1000.0, kSettledRounds,
                static_cast<double>(settledBytes) / kMiB, kRounds,
                static_cast<double>(finalBytes) / kMiB);
    ASSERT_GT(settledBytes, 0u) << "resident memory not readable";
    if (kAddressSanitizer) {
        // The sanitizer holds freed memory back in its quarantine, so the process grows anyway.
        std::printf("resident memory not compared: built with AddressSanitizer\n");
        return;
    }
    const std::uint64_t grown = finalBytes > settledBytes ? finalBytes - settledBytes : 0;
    const std::uint64_t shrunk = settledBytes > finalBytes ? settledBytes - finalBytes : 0;
    EXPECT_LE(grown, kMiB) << "the process grows round by round";
    EXPECT_LE(shrunk, kMiB);
}

TEST_F(Soak, AMillionPastedCharactersAreTakenWholeReportedOnTheScreenAndTheProgramGoesOn)
{
    constexpr int kPasted = 1'000'000;
    // One word too long for any line, many short words, and wide letters.
    const struct {
        const char* what;
        QString text;
    } texts[] = {
        {"digits", QString(kPasted, QLatin1Char('9'))},
        {"words", QStringLiteral("12 ").repeated(kPasted / 3 + 1).left(kPasted)},
        {"wide letters", QString(kPasted, QLatin1Char('W'))},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        ASSERT_TRUE(BackInTheField());
        field->selectAll();
        QApplication::clipboard()->setText(t.text);

        // From the paste to the report on the screen, as the user waits for it.
        const std::uint32_t die = TDieSource::Process().State();
        QString copy;
        const auto report = WhenBoxOpens(CopyThenEscape(copy));
        PressInField(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(field->text(), t.text) << "the field takes the whole text";
        PressInField(Qt::Key_Return);
        ASSERT_TRUE(report->opened && report->closed);
        std::printf("%s: %d characters from the paste to the report shown in %lld ms\n", t.what,
                    kPasted, static_cast<long long>(report->msUntilShown));
        EXPECT_EQ(report->className, "TStandardMessageBox");
        EXPECT_EQ(report->caption, Title());
        EXPECT_TRUE(report->shownText.startsWith("'" + t.text.left(20)));
        EXPECT_TRUE(report->screen.contains(report->frame))
            << "box at " << report->frame.x() << "," << report->frame.y() << " sized "
            << report->frame.width() << "x" << report->frame.height() << " on a screen of "
            << report->screen.width() << "x" << report->screen.height();
        EXPECT_TRUE(report->screen.contains(report->okButton)) << "OK stays on the screen";
        EXPECT_TRUE(copy.contains("'" + t.text + "' ist kein g\u00FCltiger Integerwert.\r\n"))
            << "the copy has the whole text";
        EXPECT_EQ(TDieSource::Process().State(), die);
        EXPECT_EQ(field->text(), t.text);

        // Typing at the end of the long text goes on as usual.
        ASSERT_TRUE(BackInTheField());
        QElapsedTimer typing;
        typing.start();
        PressInField(Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral("12345"));
        std::printf("%s: five keys typed behind them in %lld ms\n", t.what,
                    static_cast<long long>(typing.elapsed()));
        EXPECT_EQ(field->text(), t.text + "12345");

        // And the program goes on: the next run rolls as usual.
        field->setText(QStringLiteral("3"));
        TDieSource expected(die);
        RollAlongside(expected, 3);
        const auto result = WhenBoxOpens(CloseWith(CloseBy::Escape));
        PressInField(Qt::Key_Return);
        ASSERT_TRUE(result->opened && result->closed);
        EXPECT_EQ(result->shownText, "...");
        EXPECT_EQ(TDieSource::Process().State(), expected.State());
    }
}
