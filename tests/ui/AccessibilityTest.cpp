// What a screen reader learns of the window and the boxes: the names and roles that Qt's
// accessibility interface reports, the same tree that AT-SPI hands on to the reader.

#include "BoxWatcher.h"
#include "ControlWidgets.h"
#include "InformationText.h"
#include "MainWindowFixture.h"
#include "QtText.h"
#include "TApplication.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <QAccessible>
#include <algorithm>
#include <vector>

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every interface below `root`, as a reader walking the tree down from it meets them.
void CollectDescendants(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child)
            continue;
        found.push_back(child);
        CollectDescendants(child, found);
    }
}

std::vector<QAccessibleInterface*> Descendants(QAccessibleInterface* root)
{
    std::vector<QAccessibleInterface*> found;
    CollectDescendants(root, found);
    return found;
}

// Readers take "\n" as the line break; the program's texts break lines with a carriage return.
QString AsReadLines(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

std::string RoleName(QAccessible::Role role)
{
    return std::to_string(static_cast<int>(role)) + " (hex " +
           QString::number(static_cast<int>(role), 16).toStdString() + ")";
}

} // namespace

TEST_F(MainWindow, EveryControlHasAGermanNameAndRoleAndIsReachableFromTheApplication)
{
    const struct {
        const char* what;
        QWidget* control;
        QAccessible::Role role;
        QString name;
    } expected[] = {
        {"window", window, QAccessible::Window, "Knobelwix (V0.9)"},
        {"heading", &QtWidget(*form->PnlUeberschrift), QAccessible::StaticText, "Knobelwix (V0.9)"},
        {"group box", &QtWidget(*form->GrpBoxWasMacheIch), QAccessible::Grouping, "Was mache ich?"},
        {"label", &QtWidget(*form->LblAnzahl), QAccessible::StaticText, "Anzahl:"},
        {"count field", field, QAccessible::EditableText, "Anzahl:"},
        {"run button", losGehts, QAccessible::Button, "Los geht's!"},
        {"information button", information, QAccessible::Button, "Information"},
        {"close button", schliessen, QAccessible::Button, "Schlie\u00DFen"},
    };
    // A reader starts from the application and walks down to the window and its controls.
    const std::vector<QAccessibleInterface*> reachable = Descendants(Accessible(qApp));

    for (const auto& e : expected) {
        SCOPED_TRACE(e.what);
        QAccessibleInterface* control = Accessible(e.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), e.role)
            << RoleName(control->role()) << " instead of " << RoleName(e.role);
        EXPECT_EQ(control->text(QAccessible::Name), e.name);
        EXPECT_FALSE(control->state().invisible);
        EXPECT_TRUE(std::find(reachable.begin(), reachable.end(), control) != reachable.end())
            << "a reader walking the application's tree does not find it";
    }
}

TEST_F(MainWindow, TheCountFieldIsLabelledByItsLabelAndHoldsTheFocusAtStart)
{
    QAccessibleInterface* read = Accessible(field);
    bool labelled = false;
    for (const auto& [other, relation] : read->relations(QAccessible::Label))
        labelled = labelled || other->object() == &QtWidget(*form->LblAnzahl);
    EXPECT_TRUE(labelled) << "the reader announces the field with its label";

    ASSERT_TRUE(FocusIsIn(field));
    QAccessibleInterface* focused = Accessible(window)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object(), field);
    EXPECT_TRUE(read->state().focused);

    // The typed count is what the reader reads back from the field.
    QTest::keyClicks(field, "42");
    EXPECT_EQ(read->text(QAccessible::Value), "42");
}

namespace {

// What a reader learned of an open box.
struct ReadBox {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QStringList staticTexts; // names of the text children
    QStringList graphics;    // names of the images
    QStringList buttons;     // names of the buttons
};

ReadBox ReadAccessibly(QDialog* box)
{
    ReadBox read;
    QAccessibleInterface* root = Accessible(box);
    if (!root)
        return read;
    read.role = root->role();
    read.name = root->text(QAccessible::Name);
    for (QAccessibleInterface* child : Descendants(root)) {
        if (child->state().invisible)
            continue;
        const QString name = child->text(QAccessible::Name);
        switch (child->role()) {
        case QAccessible::StaticText:
            read.staticTexts << name;
            break;
        case QAccessible::Graphic:
            read.graphics << name;
            break;
        case QAccessible::Button:
            read.buttons << name;
            break;
        default:
            break;
        }
    }
    return read;
}

} // namespace

// A reader reads an alert's text whole when it opens; of a dialog only its name and the focused
// button ("Knobelwix dialog. OK push button"), so every box is an alert.
TEST_F(MainWindow, EveryBoxIsAnAlertNamedByItsCaptionWithItsTextAndANamedOk)
{
    const QString title = FromCp1252(Application->Title());
    const QString badCount = "'12x' ist kein g\u00FCltiger Integerwert.";
    const QString info = AsReadLines(FromCp1252(InformationText()));
    const struct {
        const char* what;
        const char* typed;
        TBitBtnWidget* opener;
        QString caption;
        QString text;
        QStringList icons; // the icon's name, if the box has one
    } boxes[] = {
        {"result box", "5", losGehts, title, "...", {}},
        {"error report", "12x", losGehts, title, badCount, {"Fehler"}},
        {"information box", "", information, "Informationen", info, {"Information"}},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        field->setText(QString::fromLatin1(b.typed));
        ReadBox read;
        const auto seen = WhenBoxOpens([&read](QDialog* box) {
            read = ReadAccessibly(box);
            PressInBox(box, Qt::Key_Escape);
        });
        b.opener->click();
        ASSERT_TRUE(seen->opened);

        EXPECT_EQ(read.role, QAccessible::AlertMessage) << RoleName(read.role);
        EXPECT_EQ(read.name, b.caption);
        EXPECT_TRUE(read.staticTexts.contains(b.text))
            << "texts read: " << read.staticTexts.join(" | ").toStdString();
        EXPECT_EQ(read.graphics, b.icons) << "an image without a name says nothing to a reader";
        EXPECT_EQ(read.buttons, QStringList{"OK"});
    }
}

TEST_F(MainWindow, AReaderPressesEachButtonByItsActionAndHearsItsAccessKey)
{
    const struct {
        TBitBtnWidget* button;
        const char* accessKey;
    } buttons[] = {{losGehts, "Alt+L"}, {information, "Alt+I"}, {schliessen, "Alt+S"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button->objectName().toStdString());
        QAccessibleInterface* read = Accessible(b.button);
        EXPECT_EQ(read->text(QAccessible::Accelerator), b.accessKey);
        QAccessibleActionInterface* actions = read->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{b.accessKey});
    }
    EXPECT_TRUE(Accessible(losGehts)->state().defaultButton) << "Enter presses it from the field";

    // The label names what it labels, and the action presses as a click does.
    bool labels = false;
    for (const auto& [other, relation] :
         Accessible(&QtWidget(*form->LblAnzahl))->relations(QAccessible::Labelled))
        labels = labels || other->object() == field;
    EXPECT_TRUE(labels);
    const auto box = WhenBoxOpens();
    Accessible(information)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(box->caption, "Informationen");
}
