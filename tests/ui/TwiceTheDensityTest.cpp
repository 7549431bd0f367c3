// The main window on a screen of twice the density, which this program's test run sets from
// outside (QT_SCALE_FACTOR=2): the double-sized images are the ones drawn.

#include "MainWindowFixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class MainWindowAtTwiceTheDensity : public MainWindow {
protected:
    void SetUp() override
    {
        // The density is the run's, not the program's guess: a run at any other fails here.
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0)
            << "the test run sets QT_SCALE_FACTOR=2";
        MainWindow::SetUp();
    }
};

} // namespace

TEST_F(MainWindowAtTwiceTheDensity, TheImagesAreTheirDoubleSizedTwins)
{
    const struct {
        QIcon icon;
        QSize size;
        const char* twin;
    } images[] = {
        {losGehts->icon(), {18, 18}, ":/glyphs/BBOK@2x.png"},
        {information->icon(), {18, 18}, ":/glyphs/BBHELP@2x.png"},
        {schliessen->icon(), {18, 18}, ":/glyphs/BBCLOSE@2x.png"},
        {QApplication::windowIcon(), {32, 32}, ":/icons/MAINICON@2x.png"},
    };
    for (const auto& image : images) {
        SCOPED_TRACE(image.twin);
        const QImage sharp = image.icon.pixmap(image.size, 2.0).toImage();
        const QImage twin(QString::fromLatin1(image.twin));
        ASSERT_EQ(sharp.size(), image.size * 2);
        EXPECT_EQ(sharp.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  twin.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << "drawn from the twin, not scaled up";
    }
}
