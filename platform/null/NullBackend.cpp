// Every member that a backend defines (Backend.h), for no toolkit at all.

#include "NullBackend.h"

#include "TApplication.h"
#include "TEdit.h"
#include "TForm.h"
#include "TMessageForm.h"

#include <memory>
#include <utility>

namespace {

std::vector<TShownBox>& ShownBoxes()
{
    static std::vector<TShownBox> boxes;
    return boxes;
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

// The application

TNativeApplication* StartToolkit()
{
    return new TNativeApplication;
}

void TNativeApplicationDeleter::operator()(TNativeApplication* native) const noexcept
{
    delete native;
}

std::string TitleOf(const TNativeApplication&)
{
    return kNullApplicationTitle;
}

void TApplication::Run()
{
    // Nothing comes from a user: the loop ends as soon as it starts.
    if (MainForm())
        MainForm()->Show();
}

void TApplication::Terminate()
{
    Native().terminated = true;
}

void TApplication::MessageBox(const std::string& caption, TMessageIcon icon,
                              const std::string& text)
{
    ShownBoxes().push_back({caption, icon, text, true});
}

// The forms and their controls

namespace {

// A form's controls' sides live as long as the tests that look at them.
TNativeControl& NewNative()
{
    static std::vector<std::unique_ptr<TNativeControl>> natives;
    natives.push_back(std::make_unique<TNativeControl>());
    return *natives.back();
}

} // namespace

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>())
{
    for (const TControlDescription& description : layout.controls) {
        TNativeControl& native = NewNative();
        AddControl(description, native);
        if (description.controlClass == TControlClass::Edit)
            native.text = description.caption;
    }
}

TForm::~TForm() = default;

void TForm::Show()
{
    m_native->visible = true;
}

void TForm::Close()
{
    m_native->visible = false;
    Closed();
}

bool TakesInput(const TControl& control)
{
    return control.Native().enabled;
}

std::string TEdit::Text() const
{
    return Native().text;
}

void TMessageForm::Execute(const std::string& caption, TMessageIcon icon, const std::string& text)
{
    ShownBoxes().push_back({caption, icon, text, false});
}
