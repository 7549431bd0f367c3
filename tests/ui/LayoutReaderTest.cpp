// Reading stored layouts: what the reader makes of a small layout, and the layouts it refuses.

#include "QtPrinting.h"
#include "platform/TBitBtn.h"
#include "platform/TFormReader.h"
#include "platform/TLabel.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Puts `controls` inside the form's widget element and `tail` behind it but still inside the ui
// element, because tab stops are a sibling of the form and not one of its children.
QByteArray Layout(const char* controls, const char* tail = "")
{
    return QByteArray("<?xml version=\"1.0\"?><ui version=\"4.0\"><class>T</class>"
                      "<widget class=\"TForm1\" name=\"Form\">"
                      "<property name=\"geometry\"><rect><x>5</x><y>6</y><width>120</width>"
                      "<height>80</height></rect></property>") +
           controls + "</widget>" + tail + "</ui>";
}

} // namespace

TEST(LayoutReader, BuildsTheControlsWithTheirPropertiesBuddiesAndTabOrder)
{
    QWidget form;
    // The label names Edt as its buddy before Edt appears in the layout, so the link can be made
    // only after the later control has been built.
    const QStringList tabOrder = ReadLayout(
        form, Layout("<property name=\"pixelsPerInch\" stdset=\"0\"><number>96</number></property>"
                     "<widget class=\"TLabel\" name=\"Lbl\">"
                     " <property name=\"text\"><string>&amp;Zahl:</string></property>"
                     " <property name=\"buddy\"><cstring>Edt</cstring></property>"
                     " <property name=\"font\"><font><family>Arial</family><bold>true</bold>"
                     "  </font></property>"
                     "</widget>"
                     "<widget class=\"TEdit\" name=\"Edt\">"
                     " <property name=\"geometry\"><rect><x>10</x><y>20</y><width>30</width>"
                     "  <height>40</height></rect></property>"
                     "</widget>"
                     "<widget class=\"TBitBtn\" name=\"Btn\">"
                     " <property name=\"kind\"><enum>TBitBtn::bkHelp</enum></property>"
                     " <property name=\"fontColor\" stdset=\"0\"><color><red>1</red><green>2"
                     "  </green><blue>3</blue></color></property>"
                     "</widget>",
                     "<tabstops><tabstop>Btn</tabstop><tabstop>Edt</tabstop></tabstops>"));

    EXPECT_EQ(form.objectName(), "Form");
    EXPECT_EQ(form.size(), QSize(120, 80)) << "the form's geometry is its client size";
    EXPECT_EQ(form.property("pixelsPerInch"), QVariant(96));
    auto* label = form.findChild<TLabel*>("Lbl");
    auto* edit = form.findChild<QLineEdit*>("Edt");
    auto* button = form.findChild<TBitBtn*>("Btn");
    // Stops here if a control is missing, as the checks below dereference all three pointers.
    ASSERT_TRUE(label && edit && button);
    // The XML parser turns &amp; into a plain ampersand, which the label's text must keep as the
    // mark of its access key.
    EXPECT_EQ(label->text(), "&Zahl:");
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(label->font().family(), "Liberation Sans") << "the installed face for Arial";
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(button->kind(), TBitBtn::bkHelp);
    EXPECT_EQ(button->property("fontColor").value<QColor>(), QColor(1, 2, 3));
    // The stored tab order is the reverse of the order in which the two controls are declared, so
    // a reader that returned the order of creation would fail here.
    EXPECT_EQ(tabOrder, QStringList({"Btn", "Edt"}));
}

TEST(LayoutReader, RefusesLayoutsItCannotBuild)
{
    // Each layout has one defect. In the first, the TEdit element is left open: the closing widget
    // tag meant for the form ends the TEdit instead, and the closing ui tag then meets a form that
    // is still open. The last is well-formed XML but holds no widget at all.
    const struct {
        const char* what;
        QByteArray layout;
    } cases[] = {
        {"broken XML", Layout("<widget class=\"TEdit\" name=\"E\">")},
        {"unknown class", Layout("<widget class=\"QTreeView\" name=\"T\"/>")},
        {"unknown enumeration value",
         Layout("<widget class=\"TBitBtn\" name=\"B\"><property name=\"kind\">"
                "<enum>TBitBtn::bkMaybe</enum></property></widget>")},
        {"not a number", Layout("<property name=\"textHeight\"><number>x</number></property>")},
        {"unknown buddy", Layout("<widget class=\"TLabel\" name=\"L\"><property name=\"buddy\">"
                                 "<cstring>Nobody</cstring></property></widget>")},
        {"no form", "<?xml version=\"1.0\"?><ui version=\"4.0\"></ui>"},
    };
    for (const auto& c : cases) {
        // A new form for each case, so that controls left by a refused layout cannot affect the
        // next one.
        QWidget form;
        EXPECT_THROW(ReadLayout(form, c.layout), std::runtime_error) << c.what;
    }
}
