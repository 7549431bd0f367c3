// The main window as its stored layout builds it: controls, fonts, frame, place and scaling.

#include "ApplicationTitle.h"
#include "ControlWidgets.h"
#include "FormShowing.h"
#include "Images.h"
#include "MainWindowFixture.h"
#include "MulDiv.h"
#include "TApplication.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QScreen>

namespace {

// Builds the form and compares the resulting Qt widgets with literal expectations, the largest set
// of which is a table with one row per control. Tests on the fixture share its window, form, field
// and button pointers, while the density tests make their own TForm1 objects because they must
// scale them to a chosen dpi before reading any geometry. Form objects lead to their widgets
// through QtWidget, and ControlOf leads back. Expected sizes at higher density are computed from
// the unscaled ones by the ratio of text heights, not of dpi.
struct ControlRow {
    const char* name;
    TControlClass controlClass;
    const char* className; // of its widget
    // Object name of the direct Qt parent, so the table also fixes the nesting; the form itself is
    // "Form1".
    const char* parent;
    // Relative to the parent, as QWidget::pos() is: EdtAnzahl at (65, 39) in the box at (8, 82)
    // stands at (73, 121) in the window. An empty size turns the size check off.
    QRect bounds;
    const char* caption;
    // In pixels, compared with QFont::pixelSize().
    int fontHeight;
    bool bold;
};

// Sizes of labels follow their text, so their row gives only the corner.
const ControlRow kControls[] = {
    {"PnlUeberschrift",
     TControlClass::Panel,
     "TPanelWidget",
     "Form1",
     {8, 8, 249, 49},
     "Knobelwix (V0.9)",
     24,
     true},
    {"BitBtnSchliessen",
     TControlClass::BitBtn,
     "TBitBtnWidget",
     "Form1",
     {112, 194, 95, 28},
     "&Schlie\u00DFen",
     11,
     false},
    {"GrpBoxWasMacheIch",
     TControlClass::GroupBox,
     "TGroupBoxWidget",
     "Form1",
     {8, 82, 249, 84},
     "Was mache ich?",
     11,
     true},
    {"LblAnzahl",
     TControlClass::Label,
     "TLabelWidget",
     "GrpBoxWasMacheIch",
     {15, 41, 0, 0},
     "Anzahl:",
     15,
     false},
    {"EdtAnzahl",
     TControlClass::Edit,
     "TEditWidget",
     "GrpBoxWasMacheIch",
     {65, 39, 49, 21},
     "",
     11,
     false},
    {"BitBtnLosGehts",
     TControlClass::BitBtn,
     "TBitBtnWidget",
     "GrpBoxWasMacheIch",
     {138, 36, 95, 28},
     "&Los geht's!",
     11,
     true},
    {"BitBtnInformation",
     TControlClass::BitBtn,
     "TBitBtnWidget",
     "Form1",
     {8, 194, 95, 28},
     "&Information",
     11,
     false},
};

// Qt has no common caption property, so each kind of widget is asked in its own way. The last cast
// is used unchecked: a control that is no group box, label or button must be a line edit, and a
// new kind in the table needs a branch here.
QString CaptionOf(const QWidget* control)
{
    if (auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return qobject_cast<const QLineEdit*>(control)->text();
}

} // namespace

TEST_F(MainWindow, ControlsStandWhereTheLayoutPutsThem)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Knobelwix (V0.9)"));
    EXPECT_EQ(window->size(), QSize(266, 231));
    // The loop below finds controls that are missing; only this count finds ones the table does
    // not know.
    EXPECT_EQ(form->Controls().size(), std::size(kControls));

    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        const TControl* made = form->FindControl(row.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ControlClass(), row.controlClass);
        // The second lookup goes through Qt's object tree, which is searched recursively, so
        // controls inside the group box are found too. It must end at the same widget as the
        // form's own lookup.
        auto* control = window->findChild<QWidget*>(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control, &QtWidget(*made));
        EXPECT_STREQ(control->metaObject()->className(), row.className);
        EXPECT_EQ(control->parentWidget()->objectName(), row.parent);
        EXPECT_EQ(control->pos(), row.bounds.topLeft());
        if (!row.bounds.size().isEmpty()) {
            EXPECT_EQ(control->size(), row.bounds.size());
        }
        EXPECT_EQ(CaptionOf(control), QString::fromUtf8(row.caption));
        EXPECT_EQ(control->font().pixelSize(), row.fontHeight);
        EXPECT_EQ(control->font().bold(), row.bold);
    }
}

// Several fields share a type, such as the three buttons, so two of them bound the wrong way round
// would still compile; the object names tell them apart.
TEST_F(MainWindow, FieldsAreBoundToTheControlsOfTheirName)
{
    EXPECT_EQ(QtWidget(*form->LblAnzahl).objectName(), "LblAnzahl");
    EXPECT_EQ(QtWidget(*form->EdtAnzahl).objectName(), "EdtAnzahl");
    EXPECT_EQ(QtWidget(*form->PnlUeberschrift).objectName(), "PnlUeberschrift");
    EXPECT_EQ(QtWidget(*form->BitBtnLosGehts).objectName(), "BitBtnLosGehts");
    EXPECT_EQ(QtWidget(*form->BitBtnSchliessen).objectName(), "BitBtnSchliessen");
    EXPECT_EQ(QtWidget(*form->GrpBoxWasMacheIch).objectName(), "GrpBoxWasMacheIch");
    EXPECT_EQ(QtWidget(*form->BitBtnInformation).objectName(), "BitBtnInformation");
    EXPECT_EQ(QtWidget(*form->LblAnzahl).buddy(), field);
}

TEST_F(MainWindow, FontsMapToInstalledFacesWithTheStoredTextHeight)
{
    // QFontInfo reports the face that was really matched, where QFont::family() would only repeat
    // the requested name.
    EXPECT_EQ(QFontInfo(window->font()).family(), "DejaVu Sans Condensed");
    // This 13 is also the divisor of the scaling in the 120 dpi test; a face of another height
    // changes both.
    EXPECT_EQ(QFontMetrics(window->font()).height(), 13) << "the layout needs no scaling at 96 dpi";
    EXPECT_EQ(QApplication::font(), window->font()) << "the window font is the application's";
    const QWidget* heading = &QtWidget(*form->PnlUeberschrift);
    EXPECT_EQ(QFontInfo(heading->font()).family(), "Liberation Sans");
    EXPECT_EQ(heading->palette().color(heading->foregroundRole()), QColor(0, 0, 128))
        << "the heading is drawn in navy";

    // The label takes the size of its text and stays clear of the edit.
    const QLabel& count = QtWidget(*form->LblAnzahl);
    const QFontMetrics label(count.font());
    EXPECT_EQ(count.size(),
              QSize(label.horizontalAdvance(QStringLiteral("Anzahl:")), label.height()));
    EXPECT_LE(count.geometry().right(), field->geometry().left());
}

TEST(MainWindowDensity, TheLabelKeepsItsDistanceFromTheFieldAndOnlyItsFaceIsNarrowed)
{
    // The stored layout leaves 7 pixels between the label's 43 and the field; the substitute
    // face must leave at least 5 at either density.
    for (const int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        TForm1 form;
        // Scaling changes positions and fonts, so it has to come before anything is measured.
        ScaleToScreen(form, dpi);
        const QWidget& label = QtWidget(*form.LblAnzahl);
        // x + width is the first pixel after the label, so touching controls give 0. At 96 dpi 65
        // - (15 + 43) is the stored 7. At 120 dpi the label starts at 18 and the field at 80, so
        // the label may be at most 57 wide.
        const int gap = QtWidget(*form.EdtAnzahl).x() - (label.x() + label.width());
        EXPECT_GE(gap, 5) << "label width " << label.width();
        EXPECT_LT(label.font().stretch(), 100);
        // Qt passes fonts down from parent to child, so narrowing set on the form or the group box
        // instead of the label would show up in this list. The element type is spelled out because
        // the pointers are of different classes.
        for (const QWidget* other : std::initializer_list<const QWidget*>{
                 &QtWidget(form), &QtWidget(*form.GrpBoxWasMacheIch), &QtWidget(*form.EdtAnzahl),
                 &QtWidget(*form.BitBtnLosGehts), &QtWidget(*form.PnlUeberschrift)}) {
            SCOPED_TRACE(other->objectName().toStdString());
            // AnyStretch means that no stretch was requested; even an explicit 100 would differ
            // from it.
            EXPECT_EQ(other->font().stretch(), QFont::AnyStretch) << "other fonts keep their width";
        }
    }
}

TEST_F(MainWindow, TheGroupBoxCaptionInterruptsTheTopLineOfAFrameThatFillsTheBox)
{
    TGroupBoxWidget* box = &QtWidget(*form->GrpBoxWasMacheIch);
    const QRect frame = box->FrameRect();
    const QRect caption = box->CaptionRect();
    EXPECT_EQ(frame.left(), 0);
    // QRect's right and bottom are inclusive: a box 249 wide and 84 high ends at 248 and 83.
    EXPECT_EQ(frame.right(), box->width() - 1);
    EXPECT_EQ(frame.bottom(), box->height() - 1);
    EXPECT_GT(frame.top(), caption.top()) << "the line runs through the caption";
    EXPECT_LT(frame.top(), caption.bottom());
    EXPECT_LT(caption.left(), box->width() / 8) << "near the left";

    // Drawn: the top line is there left and right of the caption, and not behind it.
    const QImage image = box->grab().toImage();
    // grab() draws the child controls too, so the sample must miss them. The middle, (124, 42),
    // lies between the edit, which ends at x = 113, and the button, which begins at 138. Moving
    // either over it would break the comparisons below.
    const QColor background = image.pixelColor(box->width() / 2, box->height() / 2);
    EXPECT_NE(image.pixelColor(2, frame.top()), background);
    EXPECT_NE(image.pixelColor(box->width() - 4, frame.top()), background);
    // One pixel outside the caption on either side: the gap in the line must be wider than the
    // text.
    EXPECT_EQ(image.pixelColor(caption.left() - 1, frame.top()), background);
    EXPECT_EQ(image.pixelColor(caption.right() + 1, frame.top()), background);
}

TEST_F(MainWindow, IsAFixedSizeWindowCentredOnTheScreen)
{
    // Equal minimum and maximum sizes are what keep the window from being resized, although the
    // maximize button is present.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(window->palette().color(window->backgroundRole()),
              window->palette().color(QPalette::Button));

    const QRect screen = window->screen()->geometry();
    const QRect frame = window->frameGeometry();
    // Centred with its frame, on the whole screen and not the area a taskbar leaves free. The
    // halves are integer divisions, so an odd remainder goes to the right or bottom.
    EXPECT_EQ(frame.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top(), (screen.height() - frame.height()) / 2);
}

TEST_F(MainWindow, GlyphsShowTheButtonKinds)
{
    EXPECT_EQ(form->BitBtnLosGehts->Kind(), TBitBtnKind::bkOK);
    EXPECT_EQ(form->BitBtnInformation->Kind(), TBitBtnKind::bkHelp);
    EXPECT_EQ(form->BitBtnSchliessen->Kind(), TBitBtnKind::bkClose);
    for (TBitBtnWidget* button : {losGehts, information, schliessen}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // The cast relies on all three widgets belonging to TBitBtn controls, as the table
        // requires of them.
        const TBitBtnKind kind = static_cast<TBitBtn*>(ControlOf(button))->Kind();
        // QIcon has no equality operator, so the rendered pixels are compared.
        EXPECT_EQ(button->icon().pixmap(18, 18).toImage(),
                  GlyphIcon(DescriptionOf(kind)).pixmap(18, 18).toImage());
        EXPECT_EQ(button->iconSize(), QSize(18, 18));
        // Two null images compare equal, so the comparison above proves a glyph only together with
        // this check.
        EXPECT_FALSE(button->icon().pixmap(18, 18, QIcon::Normal).isNull());
        const QImage normal = button->icon().pixmap(18, 18, QIcon::Normal).toImage();
        const QImage greyed = button->icon().pixmap(18, 18, QIcon::Disabled).toImage();
        EXPECT_NE(normal, greyed) << "the disabled state has its own greyed glyph";
    }
    EXPECT_EQ(form->DefaultButton(), form->BitBtnLosGehts);
}

TEST_F(MainWindow, AtOrdinaryDensityNoDoubleSizedImageIsDecoded)
{
    // This program always runs at ordinary density; the double-sized twins have a program of
    // their own (TwiceTheDensityTest.cpp).
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    // Whole lists are compared, so an additional size fails just as a missing one does.
    for (const QIcon& icon : {losGehts->icon(), information->icon(), schliessen->icon()})
        EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(18, 18)});
    // The 16-colour 32 x 32, then the full-colour sizes of the window's icon.
    EXPECT_EQ(QApplication::windowIcon().availableSizes(),
              (QList<QSize>{QSize(32, 32), QSize(16, 16), QSize(48, 48), QSize(64, 64)}));
}

TEST(MainWindowDensity, OnA120DpiScreenEverythingGrowsWithTheLargerFont)
{
    // One form stays unscaled and supplies the lengths from which the other's are computed.
    TForm1 referenceForm;
    TForm1 scaledForm;
    const QWidget& reference = QtWidget(referenceForm);
    QWidget& scaled = QtWidget(scaledForm);
    ScaleToScreen(scaledForm, 120);

    // 11 pixels at 120 dpi are 14, whose text height of 16 scales the layout by 16 / 13.
    EXPECT_EQ(scaled.font().pixelSize(), 14);
    const int textHeight = QFontMetrics(scaled.font()).height();
    ASSERT_EQ(textHeight, 16);
    // MulDiv rounds to the nearest integer: 266 becomes 327 (327.38) and a font of 11 becomes 14
    // (13.54).
    const auto grown = [&](int length) {
        return MulDiv(length, textHeight, 13);
    };

    EXPECT_EQ(scaled.size(), QSize(grown(266), grown(231)));
    for (QWidget* control : reference.findChildren<QWidget*>()) {
        // Unnamed children and those with Qt's own "qt_" names are internals of the widgets, not
        // controls of the layout, and cannot be matched by name.
        if (control->objectName().isEmpty() || control->objectName().startsWith("qt_"))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        auto* twin = scaled.findChild<QWidget*>(control->objectName());
        ASSERT_NE(twin, nullptr);
        // Each position is rounded on its own, relative to its parent: the edit's (65, 39) becomes
        // (80, 48).
        EXPECT_EQ(twin->pos(), QPoint(grown(control->x()), grown(control->y())));
        // A label is as large as its text in the new font, which need not be an exact multiple of
        // the old size.
        if (!qobject_cast<TLabelWidget*>(control)) {
            EXPECT_EQ(twin->size(), QSize(grown(control->width()), grown(control->height())));
        }
        // Control fonts follow the 16 / 13 of the layout and not the 120 / 96 of the screen: the
        // label's 15 becomes 18, where the dpi ratio would give 19.
        EXPECT_EQ(twin->font().pixelSize(), grown(control->font().pixelSize()));
    }

    // Showing it later scales no second time.
    scaledForm.Show();
    // A second pass by the same ratio would turn the width of 327 into 402.
    EXPECT_EQ(scaled.size(), QSize(grown(266), grown(231)));
}

TEST(ApplicationObject, TakesItsTitleFromTheExecutableAndNamesTheDesktopEntry)
{
    EXPECT_EQ(Application->Title(),
              TitleFromExecutablePath(QCoreApplication::applicationFilePath().toStdString(), '/'));
    // The comparison above calls the title rule itself and would agree with any result it gave;
    // the literal pins the outcome for this test executable.
    EXPECT_EQ(Application->Title(), "knobelwix_ui_tests");
    // The window class and the Wayland application id, which a taskbar matches with the entry.
    EXPECT_EQ(QCoreApplication::applicationName(), "Knobelwix");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "Knobelwix");
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}
