/*
 * Backs forms, edits, the application and the message form with plain memory in place of windows.
 * A form's constructor builds its controls from the layout, and each control gets a native side
 * from one static list, through which an edit's text is set and read. Both kinds of message box
 * add to another static list, which tests read and empty between checks.
 */
#include "NullBackend.h"

#include "TBitBtn.h"
#include "TEdit.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <memory>
#include <utility>

namespace {

std::vector<TShownBox>& ShownBoxes()
{
    static std::vector<TShownBox> boxes;
    return boxes;
}

// Every control's native side; a form's controls live as long as the tests.
TNativeControl& NewNative()
{
    // Holds pointers, so a native side keeps its address when the vector grows; the controls are
    // constructed with references to them.
    static std::vector<std::unique_ptr<TNativeControl>> natives;
    natives.push_back(std::make_unique<TNativeControl>());
    return *natives.back();
}

std::unique_ptr<TControl> MakeControl(TForm& form, const TControlDescription& description)
{
    switch (description.controlClass) {
    case TControlClass::Panel:
        return std::make_unique<TPanel>(form, description, NewNative());
    case TControlClass::GroupBox:
        return std::make_unique<TGroupBox>(form, description, NewNative());
    case TControlClass::Label:
        return std::make_unique<TLabel>(form, description, NewNative());
    case TControlClass::Edit:
        return std::make_unique<TEdit>(form, description, NewNative());
    case TControlClass::BitBtn:
        return std::make_unique<TBitBtn>(form, description, NewNative());
    }
    return nullptr;
}

} // namespace

std::vector<TShownBox> TakeShownBoxes()
{
    return std::exchange(ShownBoxes(), {});
}

void SetEditText(TEdit& edit, std::string text)
{
    edit.Native().text = std::move(text);
}

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>())
{
    for (const TControlDescription& description : layout.controls)
        m_controls.push_back(MakeControl(*this, description));
}

TForm::~TForm() = default;

void TForm::Show() {}

void TForm::Close()
{
    // A form can be closed while no application exists, hence the null check first.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

std::string TEdit::Text() const
{
    return Native().text;
}

TApplication::TApplication() : m_native(std::make_unique<TNativeApplication>())
{
    Application = this;
    m_title = "Test";
}

TApplication::~TApplication()
{
    // The forms go while Application still points here, so their destruction can still reach it.
    m_forms.clear();
    Application = nullptr;
}

void TApplication::Run() {}

void TApplication::Terminate() {}

void TApplication::MessageBox(const std::string& text, const std::string& caption, TMessageBoxIcon)
{
    ShownBoxes().push_back({caption, text, true});
}

void TMessageForm::Execute(const std::string& caption, TMessageIcon, const std::string& text)
{
    // The false sets this box apart from the standard one, which notes true.
    ShownBoxes().push_back({caption, text, false});
}
