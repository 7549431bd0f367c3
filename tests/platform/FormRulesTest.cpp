// The key rules of a form on real TForm objects, and the exception barrier of the handlers.

#include "EPlatformError.h"
#include "NullBackend.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Builds a small form from a constant layout and asks it, without a real window, what a key press
// or a change of focus would do. The fixture makes a new application and form for each test, so a
// test may disable controls or set handlers freely. Keys go in as TKeyPress values together with
// the focused control, and the answers are compared with the buttons bound in TTestForm. Later
// tests cover the application's main form, its single instance, and how exceptions thrown by click
// handlers are reported.
constexpr TFontDescription kNoFont{"", 0, false, false, {}};

// Fills the fields these tests do not vary: parent -1 puts the control directly on the window,
// there is no font of its own, and the last field, the buddy, stays null. The caption may stay
// empty, in which case a button shows the caption of its kind.
constexpr TControlDescription Control(const char* name, TControlClass controlClass,
                                      const char* caption = "",
                                      TBitBtnKind kind = TBitBtnKind::bkCustom,
                                      const char* onClick = nullptr)
{
    return {name,  controlClass, -1,   {0, 0, 10, 10}, caption,
            false, kNoFont,      kind, onClick,        nullptr};
}

// A small form: a label, an edit and three buttons, the OK one in the middle of the creation
// order, a tab order that differs from it.
constexpr TControlDescription kControls[] = {
    Control("Lbl", TControlClass::Label, "&Zahl:"),
    Control("Close", TControlClass::BitBtn, "", TBitBtnKind::bkClose, "CloseClick"),
    Control("Edt", TControlClass::Edit),
    Control("Go", TControlClass::BitBtn, "&Los", TBitBtnKind::bkOK, "GoClick"),
    Control("Help", TControlClass::BitBtn, "&\xC4nderung", TBitBtnKind::bkHelp, "HelpClick"),
};
// The label is listed first on purpose: it takes no focus, so the form has to leave it out of its
// tab stops.
constexpr const char* kTabOrder[] = {"Lbl", "Edt", "Go", "Help", "Close"};
// The tab order refers to controls by name, so renaming an entry of kControls means changing
// kTabOrder and the Bind calls in TTestForm too.
constexpr TFormDescription kLayout{.className = "TTestForm",
                                   .name = "TestForm",
                                   .caption = "Test",
                                   .bounds = {0, 0, 100, 100},
                                   .font = kNoFont,
                                   .pixelsPerInch = 96,
                                   .textHeight = 13,
                                   .borderStyle = TFormBorderStyle::bsSingle,
                                   .borderIcons = biSystemMenu,
                                   .position = TPosition::poScreenCenter,
                                   .controls = kControls,
                                   .tabOrder = kTabOrder};

// The using declarations make Bind and SetHandler public here, so that tests can call them from
// outside the form.
class TTestForm : public TForm {
public:
    // Bind looks a control up by name and throws EPlatformError when the name or the class does
    // not fit, so a mismatch with kControls already fails while the form is constructed. The label
    // has no member and is reached through FindControl.
    TTestForm() : TForm(kLayout)
    {
        Bind(edit, "Edt");
        Bind(go, "Go");
        Bind(help, "Help");
        Bind(close, "Close");
    }
    using TForm::Bind;
    using TForm::SetHandler;

    // Null until the constructor body has run Bind. The tables below point at the button members
    // with pointers to members, so these must stay public and keep their type.
    TEdit* edit = nullptr;
    TBitBtn* go = nullptr;
    TBitBtn* help = nullptr;
    TBitBtn* close = nullptr;
};

// The second field is the character, which is 0 for a key that types none; shift, ctrl and alt
// follow in that order.
TKeyPress Enter(bool shift = false, bool ctrl = false, bool alt = false)
{
    return {TKeyPress::Key::Enter, 0, shift, ctrl, alt};
}

// The character is passed as it would be typed, so a test with Shift gives the capital letter
// itself.
TKeyPress Letter(char c, bool shift = false, bool ctrl = false, bool alt = false)
{
    return {TKeyPress::Key::Character, c, shift, ctrl, alt};
}

// Members are built in this order and destroyed in reverse, so the application exists for the
// form's whole life. As a second TApplication throws while one exists, tests on this fixture must
// use this one. The form is not made by CreateForm and so does not become the main form.
class FormRules : public ::testing::Test {
protected:
    TApplication application;
    TTestForm form;
};

} // namespace

TEST_F(FormRules, TheOkKindIsTheDefaultButtonAndTheCloseKindBringsItsCaption)
{
    // The OK button is neither the first nor the last button created, so a choice by position
    // would be noticed.
    EXPECT_EQ(form.DefaultButton(), form.go);
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // the "e" would become part of it.
    EXPECT_EQ(form.close->Caption(), "&Schlie\xDF"
                                     "en");
    EXPECT_EQ(form.go->Caption(), "&Los") << "a caption of its own wins";
    EXPECT_STREQ(DescriptionOf(TBitBtnKind::bkOK).glyph, "BBOK");
    EXPECT_STREQ(DescriptionOf(TBitBtnKind::bkOK).disabledGlyph, "BBOKDISABLED");
    EXPECT_STREQ(DescriptionOf(TBitBtnKind::bkHelp).glyph, "BBHELP");
    EXPECT_STREQ(DescriptionOf(TBitBtnKind::bkClose).glyph, "BBCLOSE");
    // The custom kind gives an empty text and not a null pointer; the comparison tells the two
    // apart.
    EXPECT_STREQ(DescriptionOf(TBitBtnKind::bkCustom).glyph, "");
    EXPECT_STREQ(DescriptionOf(TBitBtnKind::bkClose).name, "bkClose");
}

TEST_F(FormRules, EnterPressesTheFocusedButtonOrElseTheDefaultOne)
{
    EXPECT_EQ(form.ButtonForKey(Enter(), form.edit), form.go);
    EXPECT_EQ(form.ButtonForKey(Enter(), nullptr), form.go);
    EXPECT_EQ(form.ButtonForKey(Enter(), form.help), form.help);
    EXPECT_EQ(form.ButtonForKey(Enter(), form.close), form.close);
    // The default frame goes where Enter would press.
    EXPECT_EQ(form.ButtonForEnter(form.edit), form.go);
    EXPECT_EQ(form.ButtonForEnter(form.help), form.help);

    // One modifier at a time, and also with a button focused: Enter counts as a press just when it
    // is plain.
    for (const TKeyPress& modified : {Enter(true), Enter(false, true), Enter(false, false, true)}) {
        EXPECT_EQ(form.ButtonForKey(modified, form.edit), nullptr);
        EXPECT_EQ(form.ButtonForKey(modified, form.help), nullptr);
    }
    // The fields left out of the braces are zero or false, so this is Escape without modifiers.
    EXPECT_EQ(form.ButtonForKey({TKeyPress::Key::Escape}, form.edit), nullptr)
        << "Escape does nothing";
    EXPECT_EQ(form.ButtonForKey({TKeyPress::Key::Escape}, form.go), nullptr);

    // A button of another form is not this form's focus.
    TTestForm other;
    // The other form's help button is built from the same layout, but it is a different object. It
    // counts as no focus here, and the default button answers.
    EXPECT_EQ(form.ButtonForEnter(other.help), form.go);
}

TEST_F(FormRules, ALetterPressesItsButtonWithAltOrWhileAButtonHasTheFocus)
{
    // Without Alt a letter belongs to the edit while that has the focus, but acts as an access key
    // on a button. The rows come in both variants to keep these cases apart.
    enum class Focus { Edit, Button };
    const struct {
        const char* what;
        TKeyPress key;
        Focus focus;
        // A pointer to a member lets the table name a button without having a form at hand; it is
        // applied to the fixture's form in the loop.
        TBitBtn* TTestForm::*pressed; // nullptr: none
    } cases[] = {
        {"Alt+L in the edit", Letter('l', false, false, true), Focus::Edit, &TTestForm::go},
        {"L alone in the edit is typed", Letter('l'), Focus::Edit, nullptr},
        {"L on a button", Letter('l'), Focus::Button, &TTestForm::go},
        {"Shift+S on a button", Letter('S', true), Focus::Button, &TTestForm::close},
        {"Alt+Shift+L in the edit, as Alt+L", Letter('L', true, false, true), Focus::Edit,
         &TTestForm::go},
        {"Ctrl+L on a button", Letter('l', false, true), Focus::Button, nullptr},
        {"Ctrl+Alt+L", Letter('l', false, true, true), Focus::Edit, nullptr},
        {"a letter no button has", Letter('x', false, false, true), Focus::Edit, nullptr},
        {"the label's letter", Letter('z', false, false, true), Focus::Edit, nullptr},
        {"a Windows-1252 letter in the other case", Letter('\xE4'), Focus::Button,
         &TTestForm::help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The casts give both branches one type, since the two pointer types do not convert to
        // each other. The focused button is the help button, so for "L on a button" the expected
        // go button can come just from the letter and not from the focus.
        const TControl* focused = c.focus == Focus::Button ? static_cast<TControl*>(form.help)
                                                           : static_cast<TControl*>(form.edit);
        // A null member pointer must not be applied to the form, so it is tested first. The row
        // with \xE4 finds the caption that starts with \xC4, the capital of the same letter in
        // Windows-1252.
        EXPECT_EQ(form.ButtonForKey(c.key, focused), c.pressed ? form.*c.pressed : nullptr);
    }
}

TEST_F(FormRules, OnlyAPlainEnterEscapeAndAnAccessKeyThatPressesAreTheFormsKeys)
{
    const struct {
        const char* what;
        TKeyPress key;
        TBitBtn* TTestForm::*pressed; // nullptr: none
        // Separate from the button because the form may keep a key that presses nothing, as Escape
        // shows. False means the key goes on to the focused control.
        bool taken;
    } cases[] = {
        {"Enter", Enter(), &TTestForm::go, true},
        {"Shift+Enter goes to the edit", Enter(true), nullptr, false},
        {"Ctrl+Enter", Enter(false, true), nullptr, false},
        {"Alt+Enter", Enter(false, false, true), nullptr, false},
        {"Escape does nothing but is the form's", {TKeyPress::Key::Escape}, nullptr, true},
        {"Alt+Shift+S", Letter('S', true, false, true), &TTestForm::close, true},
        {"a letter in the edit is typed", Letter('s'), nullptr, false},
        {"Alt and a letter no button has", Letter('x', false, false, true), nullptr, false},
        {"another key", {TKeyPress::Key::Other}, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TKeyOutcome outcome = form.TakeKey(c.key, form.edit);
        EXPECT_EQ(outcome.button, c.pressed ? form.*c.pressed : nullptr);
        EXPECT_EQ(outcome.taken, c.taken);
    }

    // A button that takes no input is not pressed; a plain Enter is still the form's.
    form.go->Native().enabled = false;
    // The press does not move on to another button when the default one is disabled.
    EXPECT_EQ(form.TakeKey(Enter(), form.edit).button, nullptr);
    EXPECT_TRUE(form.TakeKey(Enter(), form.edit).taken);
    // Unlike Enter, an access key is the form's own just when it presses a button, so with the go
    // button disabled Alt+L goes on.
    EXPECT_FALSE(form.TakeKey(Letter('l', false, false, true), form.edit).taken);
}

TEST_F(FormRules, AltF4ClosesTheFormOnceAndShiftF10OrTheMenuKeyOpensTheContextMenu)
{
    // Builds a key press without a character. The repeat flag is set by name after the braces, and
    // defaults to a first press.
    const auto key = [](TKeyPress::Key which, bool shift, bool ctrl, bool alt,
                        bool repeated = false) {
        TKeyPress press{which, 0, shift, ctrl, alt};
        press.repeated = repeated;
        return press;
    };
    using K = TKeyPress::Key;
    // The three answers are independent. A repeated Alt+F4 closes nothing and is still taken, so
    // it does not reach the control, while the context menu keys are recognised but not taken by
    // TakeKey.
    const struct {
        const char* what;
        TKeyPress key;
        bool closes;
        bool taken;
        bool contextMenu;
    } cases[] = {
        {"Alt+F4", key(K::F4, false, false, true), true, true, false},
        {"Alt+Shift+F4", key(K::F4, true, false, true), true, true, false},
        {"Alt+F4 held down: its repeats close nothing", key(K::F4, false, false, true, true), false,
         true, false},
        {"F4 alone", key(K::F4, false, false, false), false, false, false},
        {"Ctrl+F4", key(K::F4, false, true, false), false, false, false},
        {"Ctrl+Alt+F4", key(K::F4, false, true, true), false, false, false},
        {"Shift+F10", key(K::F10, true, false, false), false, false, true},
        {"F10 alone", key(K::F10, false, false, false), false, false, false},
        {"Ctrl+Shift+F10", key(K::F10, true, true, false), false, false, false},
        {"the Menu key", key(K::Menu, false, false, false), false, false, true},
        {"Shift and the Menu key", key(K::Menu, true, false, false), false, false, true},
        {"Alt and the Menu key", key(K::Menu, false, false, true), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both functions look at the key alone, so they are checked outside the loop over the
        // focus.
        EXPECT_EQ(IsCloseKey(c.key), c.closes);
        EXPECT_EQ(IsContextMenuKey(c.key), c.contextMenu);
        // An edit and a button treat letters and Enter differently; for these keys the answer must
        // be the same for both.
        for (const TControl* focused :
             {static_cast<const TControl*>(form.edit), static_cast<const TControl*>(form.go)}) {
            const TKeyOutcome outcome = form.TakeKey(c.key, focused);
            EXPECT_EQ(outcome.closes, c.closes);
            EXPECT_EQ(outcome.taken, c.taken);
            // Holds for the focused button as well: none of these keys may press it.
            EXPECT_EQ(outcome.button, nullptr);
        }
    }
}

TEST_F(FormRules, TabGoesThroughTheEditsAndButtonsInTabOrderAndRoundTheEnd)
{
    // The order is that of kTabOrder without the label. In creation order the close button would
    // come first.
    const std::vector<TControl*> expected = {form.edit, form.go, form.help, form.close};
    EXPECT_EQ(form.TabStops(), expected);
    EXPECT_EQ(form.FindControl("Lbl")->ControlClass(), TControlClass::Label);
    EXPECT_EQ(form.FindControl("Nobody"), nullptr);

    EXPECT_EQ(form.FirstTabStop(), form.edit);
    // The second argument asks for the way backwards, as Shift+Tab does.
    EXPECT_EQ(form.NextTabStop(form.edit, false), form.go);
    EXPECT_EQ(form.NextTabStop(form.close, false), form.edit);
    EXPECT_EQ(form.NextTabStop(form.edit, true), form.close);
    EXPECT_EQ(form.NextTabStop(form.FindControl("Lbl"), false), form.edit) << "from no stop";
    // Starting from nothing, the way backwards begins at the last stop and the way forwards at the
    // first.
    EXPECT_EQ(form.NextTabStop(nullptr, true), form.close);

    // A control that takes no input is passed over, also for the first focus.
    form.edit->Native().enabled = false;
    form.help->Native().enabled = false;
    EXPECT_EQ(form.FirstTabStop(), form.go);
    // With the edit and the help button disabled two stops remain, so both directions lead from
    // the go button to the close button.
    EXPECT_EQ(form.NextTabStop(form.go, false), form.close);
    EXPECT_EQ(form.NextTabStop(form.go, true), form.close);
    for (TControl* stop : expected)
        stop->Native().enabled = false;
    // With nothing left to focus the search must end with null and not go round for ever.
    EXPECT_EQ(form.FirstTabStop(), nullptr);
}

TEST_F(FormRules, TheKeyDispatchAnswersEveryKeyTabIncluded)
{
    using Kind = TKeyAction::Kind;
    // The fields are key, character, shift, ctrl, alt and repeated, in this order. Rows below give
    // as many as they need, and the rest are zero or false.
    const TKeyPress tab{TKeyPress::Key::Tab};
    const TKeyPress shiftTab{TKeyPress::Key::Tab, 0, true};
    const struct {
        const char* what;
        TKeyPress key;
        Kind kind;
    } cases[] = {
        {"Tab", tab, Kind::Focus},
        {"Enter in the edit", Enter(), Kind::Click},
        {"Escape", {TKeyPress::Key::Escape}, Kind::Nothing},
        {"Shift+Enter goes to the edit", Enter(true), Kind::Pass},
        {"a letter is typed", Letter('s'), Kind::Pass},
        {"Ctrl+Tab is the control's", {TKeyPress::Key::Tab, 0, false, true}, Kind::Pass},
        {"Alt+Tab is the system's", {TKeyPress::Key::Tab, 0, false, false, true}, Kind::Pass},
        {"another key", {TKeyPress::Key::Other}, Kind::Pass},
        {"Alt+F4", {TKeyPress::Key::F4, 0, false, false, true}, Kind::Close},
        {"Alt+F4 held down closes once",
         {TKeyPress::Key::F4, 0, false, false, true, true},
         Kind::Nothing},
        {"F4 alone", {TKeyPress::Key::F4}, Kind::Pass},
        {"Shift+F10", {TKeyPress::Key::F10, 0, true}, Kind::ContextMenu},
        {"the Menu key", {TKeyPress::Key::Menu}, Kind::ContextMenu},
        {"F10 alone", {TKeyPress::Key::F10}, Kind::Pass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TKeyAction action = form.DispatchKey(c.key, form.edit);
        EXPECT_EQ(action.kind, c.kind);
        // An action carries a button just for a click and a control just for a focus change; the
        // other pointer must be null, so a caller has to look at the kind first.
        if (c.kind == Kind::Click)
            EXPECT_EQ(action.button, form.go);
        else
            EXPECT_EQ(action.button, nullptr);
        if (c.kind == Kind::Focus)
            EXPECT_EQ(action.control, form.go) << "the next stop after the edit";
        else
            EXPECT_EQ(action.control, nullptr);
    }

    // Backwards from the first stop leads to the last one, which is the close button by tab order
    // and not by creation order.
    EXPECT_EQ(form.DispatchKey(shiftTab, form.edit).control, form.close) << "round the end";
    EXPECT_EQ(form.DispatchKey(tab, nullptr).control, form.edit) << "from no control";
    const TKeyAction access = form.DispatchKey(Letter('S', true, false, true), form.edit);
    EXPECT_EQ(access.kind, Kind::Click);
    EXPECT_EQ(access.button, form.close);

    // With no stop that takes input Tab is still the form's, and goes nowhere.
    for (TControl* stop : form.TabStops())
        stop->Native().enabled = false;
    // Nothing differs from Pass: the key is used up and does not reach the focused control. Tab
    // and a plain Enter stay the form's keys even when they have no target.
    EXPECT_EQ(form.DispatchKey(tab, form.edit).kind, Kind::Nothing);
    EXPECT_EQ(form.DispatchKey(Enter(), form.edit).kind, Kind::Nothing)
        << "a plain Enter with no button to press";
}

TEST_F(FormRules, TheDefaultFrameFollowsTheFocusAndNamesTheButtonsToRedraw)
{
    EXPECT_EQ(form.FramedButton(), form.go) << "the default button before any focus";
    EXPECT_EQ(form.LastFocused(), nullptr);

    // The rows build on one another, as each starts with the focus the row before has left. Moving
    // from help to close, for example, loses the frame on help and gains it on close. Do not
    // reorder them without working out the buttons again.
    const struct {
        const char* what;
        TControl* now;
        TBitBtn* lost;   // nullptr: none
        TBitBtn* gained; // nullptr: none
        TBitBtn* framed;
    } steps[] = {
        {"to the edit: the default button keeps it", form.edit, nullptr, nullptr, form.go},
        {"to another button", form.help, form.go, form.help, form.help},
        {"to a third", form.close, form.help, form.close, form.close},
        {"back to the edit", form.edit, form.close, form.go, form.go},
        {"to the default button itself", form.go, nullptr, nullptr, form.go},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const TDefaultFrameChange change = form.FocusMoved(step.now);
        // Both are null when the frame stays where it is, so a button that keeps it is not
        // redrawn.
        EXPECT_EQ(change.lost, step.lost);
        EXPECT_EQ(change.gained, step.gained);
        EXPECT_EQ(form.FramedButton(), step.framed);
        EXPECT_EQ(form.LastFocused(), step.now);
    }

    // A control of another form changes nothing here.
    TTestForm other;
    // The frame is moved off the default button first. Otherwise a fall back to the default
    // button, which ButtonForEnter makes for a foreign control, would look the same as no change.
    form.FocusMoved(form.help);
    const TDefaultFrameChange change = form.FocusMoved(other.close);
    EXPECT_EQ(change.lost, nullptr);
    EXPECT_EQ(change.gained, nullptr);
    EXPECT_EQ(form.FramedButton(), form.help);
}

TEST_F(FormRules, RunShowsTheMainFormAndEndsWithTheLoop)
{
    TTestForm* main = nullptr;
    // CreateForm makes a form of the pointer's type and stores it there. It is the first one made
    // this way, which makes it the main form although the fixture's form already exists.
    application.CreateForm(main);
    application.Run();
    EXPECT_TRUE(main->Native().visible);
    EXPECT_FALSE(application.Terminated()) << "the reference loop ends without a Terminate";
    // Closing comes after the first run, so that the flag is set when the second run starts and
    // its reset can be seen.
    main->Close();
    EXPECT_TRUE(application.Terminated());
    application.Run();
    EXPECT_FALSE(application.Terminated()) << "a new run starts afresh";
}

TEST_F(FormRules, TheFirstFormIsTheMainFormAndClosingItTerminates)
{
    TTestForm* main = nullptr;
    TTestForm* second = nullptr;
    application.CreateForm(main);
    application.CreateForm(second);
    EXPECT_TRUE(main->IsMainForm());
    EXPECT_FALSE(second->IsMainForm());
    EXPECT_FALSE(form.IsMainForm()) << "a form the application does not own";

    // The second form is closed first, because once the main form has closed the flag is set and
    // this check would prove nothing.
    second->Close();
    EXPECT_FALSE(application.Native().terminated);
    main->Close();
    EXPECT_TRUE(application.Native().terminated);
}

TEST(Application, OneAtATime)
{
    {
        // The inner scope ends this application, so that the global pointer can be seen to return
        // to null and a new application can be made afterwards.
        TApplication application;
        EXPECT_EQ(Application, &application);
        EXPECT_EQ(application.Title(), kNullApplicationTitle);
        // The refused constructor must leave the global pointer alone. Its object is never
        // complete, so no destructor runs to put anything back.
        EXPECT_THROW(TApplication(), EPlatformError);
        EXPECT_EQ(Application, &application) << "the first one stays";
    }
    EXPECT_EQ(Application, nullptr);
    TApplication again;
    EXPECT_EQ(Application, &again);
}

TEST_F(FormRules, BindingAMissingControlIsAProgrammingError)
{
    // The type of the pointer decides which class of control Bind accepts, so a label pointer
    // fails for "Edt" although that control exists.
    TLabel* label = nullptr;
    EXPECT_THROW(form.Bind(label, "Edt"), EPlatformError) << "a control of another class";
    EXPECT_THROW(form.Bind(label, "Nobody"), EPlatformError);
    form.Bind(label, "Lbl");
    EXPECT_EQ(label, form.FindControl("Lbl"));
}

TEST_F(FormRules, AClickCallsTheNamedHandlerAndAnExceptionGoesToTheReportOnly)
{
    // Handlers are found by the names given as onClick in kControls. This counter is captured by
    // reference and the form outlives the test body, so the handler must not be run after it.
    int runs = 0;
    form.SetHandler("GoClick", [&] { ++runs; });
    form.SetHandler("HelpClick", [] { throw std::runtime_error("kaputt"); });
    // An int is no std::exception and has no text of its own, so it covers the path where the
    // report gets a general message.
    form.SetHandler("CloseClick", [] { throw 42; });
    std::vector<std::string> reported;
    // The global pointer leads to the fixture's application here.
    Application->OnException = [&](const std::exception& error) {
        reported.push_back(error.what());
    };

    form.go->Click();
    EXPECT_EQ(runs, 1);
    EXPECT_NO_THROW(form.help->Click());
    EXPECT_NO_THROW(form.close->Click());
    // One report for each failing click, in the order of the clicks, and none for the handler that
    // returned normally.
    EXPECT_EQ(reported, (std::vector<std::string>{"kaputt", "Unbekannte Ausnahme"}));

    // A failing report is dropped too: nothing passes the barrier.
    Application->OnException = [](const std::exception&) {
        throw std::runtime_error("again");
    };
    EXPECT_NO_THROW(form.help->Click());
}

TEST_F(FormRules, TheEditsTextIsWhatItHolds)
{
    // The length is given because a construction from the plain literal would stop at the NUL
    // byte. The literal is split so that the 2 does not become part of the octal escape.
    SetEditText(*form.edit, std::string("1\0"
                                        "2",
                                        3));
    EXPECT_EQ(form.edit->Text(), std::string("1\0"
                                             "2",
                                             3))
        << "NUL bytes included";
}
