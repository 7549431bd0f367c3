// The second yardstick of the start-up benchmark: Knobelwix's main window written straight in
// Qt Widgets, without the platform layer. The same widgets, geometry, faces, colours, glyphs,
// icon and Qt's German texts, built with the program's flags and images; only the stored layout,
// the platform's classes and the program's own start-up rules are missing. Whatever Knobelwix
// takes beyond this window is what those cost.

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

namespace {

QFont Face(const char* family, int pixels, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QIcon Glyph(const char* name)
{
    QIcon icon(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
    icon.addFile(QStringLiteral(":/glyphs/%1DISABLED.png").arg(QLatin1String(name)), {},
                 QIcon::Disabled);
    return icon;
}

QPushButton* Button(const QString& text, const char* glyph, QWidget* parent, QRect bounds)
{
    auto* button = new QPushButton(Glyph(glyph), text, parent);
    button->setIconSize(QSize(18, 18));
    button->setGeometry(bounds);
    return button;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    QApplication::setFont(Face("DejaVu Sans Condensed", 11, false));

    QWidget window;
    const QString title = QStringLiteral("Knobelwix (V0.9)");
    window.setWindowTitle(title);
    window.setWindowIcon(QIcon(QStringLiteral(":/icons/MAINICON.png")));
    window.setFixedSize(266, 231);

    auto* heading = new QLabel(title, &window);
    heading->setGeometry(8, 8, 249, 49);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrameStyle(QFrame::Panel | QFrame::Raised);
    heading->setFont(Face("Liberation Sans", 24, true));
    QPalette navy = heading->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    heading->setPalette(navy);

    auto* group = new QGroupBox(QStringLiteral("Was mache ich?"), &window);
    group->setGeometry(8, 82, 249, 84);
    group->setFont(Face("DejaVu Sans Condensed", 11, true));
    auto* label = new QLabel(QStringLiteral("&Anzahl:"), group);
    label->setGeometry(15, 41, 43, 16);
    label->setFont(Face("DejaVu Sans Condensed", 15, false));
    auto* field = new QLineEdit(group);
    field->setGeometry(65, 39, 49, 21);
    field->setFont(Face("DejaVu Sans Condensed", 11, false));
    label->setBuddy(field);
    Button(QStringLiteral("&Los geht's!"), "BBOK", group, {138, 36, 95, 28})->setDefault(true);

    Button(QStringLiteral("&Information"), "BBHELP", &window, {8, 194, 95, 28});
    Button(QStringLiteral("&Schlie\u00dfen"), "BBCLOSE", &window, {112, 194, 95, 28});

    window.show();
    field->setFocus();
    return QApplication::exec();
}
