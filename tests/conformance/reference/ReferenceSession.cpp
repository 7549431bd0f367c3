// The program's module on the reference backend, played like a user from its command line, for
// the conformance walks (reference_driver.py):
//   conformance_reference STEP...
// Each STEP is "type:TEXT" (typed key by key into the focused control), "key:CHORD" ("Enter",
// "Shift+Enter", "Tab", "Shift+Tab", "Escape", "Backspace", "Alt+I", a letter ...), or, last, what
// to tell: "boxes", "copy", "focus" or "exit", printed as one JSON line.
//
// The reference backend draws nothing and has no event loop, so this program is the smallest
// backend's part around it: every key, Tab included, goes to the form's key dispatch first
// (TForm::DispatchKey), and only a key it passes on reaches the field; a box that a click shows
// stays open until Enter or Escape closes it, and takes every key meanwhile; its copy is the one
// the box rules make.

#include "BoxRules.h"
#include "Cp1252.h"
#include "JsonString.h"
#include "MessageBoxes.h"
#include "NullBackend.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "uKnobelwix.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::string Json(std::string_view cp1252)
{
    return JsonString(Utf16FromCp1252(cp1252));
}

const char* IconName(TMessageIcon icon)
{
    switch (icon) {
    case TMessageIcon::Information:
        return "\"information\"";
    case TMessageIcon::Error:
        return "\"error\"";
    case TMessageIcon::None:
        break;
    }
    return "null";
}

class Walk {
public:
    Walk()
    {
        Application->OnException = ReportError;
        Application->CreateForm(Form1);
        Form1->Show();
        m_focus = Form1->FirstTabStop();
    }

    void Type(std::string_view text)
    {
        for (const char c : text) {
            TKeyPress key;
            key.key = TKeyPress::Key::Character;
            key.character = c;
            if (!Press(key) && m_focus == Form1->EdtAnzahl)
                SetEditText(*Form1->EdtAnzahl, Form1->EdtAnzahl->Text() + c);
        }
    }

    void Key(std::string_view chord)
    {
        TKeyPress key;
        for (;;) {
            if (chord.rfind("Shift+", 0) == 0)
                key.shift = true;
            else if (chord.rfind("Ctrl+", 0) == 0)
                key.ctrl = true;
            else if (chord.rfind("Alt+", 0) == 0)
                key.alt = true;
            else
                break;
            chord.remove_prefix(chord.find('+') + 1);
        }
        if (chord == "Enter")
            key.key = TKeyPress::Key::Enter;
        else if (chord == "Escape")
            key.key = TKeyPress::Key::Escape;
        else if (chord == "F4")
            key.key = TKeyPress::Key::F4;
        if (m_box) {
            // The box's one button is its default and its cancel button; the close key closes
            // it as its close box does.
            if (((key.key == TKeyPress::Key::Enter || key.key == TKeyPress::Key::Escape) &&
                 !key.shift && !key.ctrl && !key.alt) ||
                IsCloseKey(key))
                m_box.reset();
            return;
        }
        if (chord == "Tab")
            key.key = TKeyPress::Key::Tab;
        if (chord == "Backspace") {
            std::string text = Form1->EdtAnzahl->Text();
            if (m_focus == Form1->EdtAnzahl && !text.empty()) {
                text.pop_back();
                SetEditText(*Form1->EdtAnzahl, text);
            }
            return;
        }
        if (chord.size() == 1) {
            key.key = TKeyPress::Key::Character;
            key.character = key.shift ? chord[0] : static_cast<char>(LowerCp1252(chord[0]));
        }
        Press(key);
    }

    void PrintBoxes() const
    {
        if (!m_box) {
            std::printf("[]\n");
            return;
        }
        std::printf("[{\"caption\": %s, \"icon\": %s, \"text\": %s}]\n",
                    Json(m_box->caption).c_str(), IconName(m_box->icon),
                    Json(WithLineBreaks(m_box->text, "\n")).c_str());
    }

    void PrintCopy() const
    {
        std::printf("%s\n", m_box ? Json(BoxCopyText(m_box->caption, m_box->text, {"OK"})).c_str()
                                  : "null");
    }

    void PrintFocus() const
    {
        std::printf("{\"control\": %s, \"field\": %s, \"selection\": null}\n",
                    m_box || !m_focus ? "null" : Json(m_focus->Name()).c_str(),
                    Json(Form1->EdtAnzahl->Text()).c_str());
    }

    void PrintExit() const { std::printf("%s\n", Application->Terminated() ? "0" : "null"); }

private:
    // The form's key dispatch first: true when the form took the key.
    bool Press(const TKeyPress& key)
    {
        if (m_box)
            return true;
        const TKeyAction action = Form1->DispatchKey(key, m_focus);
        switch (action.kind) {
        case TKeyAction::Kind::Click: {
            action.button->Click();
            std::vector<TShownBox> shown = TakeShownBoxes();
            if (!shown.empty())
                m_box = shown.back();
            break;
        }
        case TKeyAction::Kind::Focus:
            m_focus = action.control;
            break;
        case TKeyAction::Kind::Close:
            Form1->Close();
            break;
        case TKeyAction::Kind::Pass:
        case TKeyAction::Kind::Nothing:
        case TKeyAction::Kind::ContextMenu: // the reference field has no menu
            break;
        }
        return action.kind != TKeyAction::Kind::Pass;
    }

    TApplication m_application;
    TControl* m_focus = nullptr;
    std::optional<TShownBox> m_box;
};

} // namespace

int main(int argc, char** argv)
{
    Walk walk;
    for (int i = 1; i < argc; ++i) {
        const std::string_view step = argv[i];
        if (step.rfind("type:", 0) == 0)
            walk.Type(step.substr(5));
        else if (step.rfind("key:", 0) == 0)
            walk.Key(step.substr(4));
        else if (step == "boxes")
            walk.PrintBoxes();
        else if (step == "copy")
            walk.PrintCopy();
        else if (step == "focus")
            walk.PrintFocus();
        else if (step == "exit")
            walk.PrintExit();
        else {
            std::fprintf(stderr, "unknown step %s\n", argv[i]);
            return 2;
        }
    }
    return 0;
}
