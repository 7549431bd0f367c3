// A form in the page: the window and its controls as elements, scaled to the screen's density
// and centred when first shown.

#include "TForm.h"

#include "BitBtnKinds.h"
#include "LayoutScaling.h"
#include "Page.h"
#include "WebBackend.h"
#include "WebForms.h"

#include <cmath>
#include <map>

namespace {

std::map<int, TForm*>& Forms()
{
    static std::map<int, TForm*> forms;
    return forms;
}

int NewFormId()
{
    static int last = 0;
    return ++last;
}

// The screen's density: the browser's device pixel ratio over the CSS pixel's 96 per inch.
int PixelsPerInch()
{
    return static_cast<int>(std::lround(96 * Page::DevicePixelRatio()));
}

// Scales the layout to the screen by the shared density rule and hands every bound and font to
// the page in device pixels.
void ApplyLayout(const TForm& form)
{
    const TFormDescription& layout = form.Layout();
    const int id = form.Native().id;
    const TScaledLayout scaled = ScaleLayout(layout, PixelsPerInch(), [&](int windowFontHeight) {
        return Page::LineHeight(layout.font, windowFontHeight);
    });
    Page::SetFont(id, -1, layout.font, scaled.windowFontHeight);
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const TScaledControl& control = scaled.controls[i];
        Page::SetBounds(id, static_cast<int>(i), control.bounds);
        if (control.fontHeight > 0)
            Page::SetFont(id, static_cast<int>(i), layout.controls[i].font, control.fontHeight);
    }
    Page::SetClientSize(id, scaled.client.width, scaled.client.height);
}

} // namespace

TForm* FormOfId(int formId)
{
    const auto found = Forms().find(formId);
    return found == Forms().end() ? nullptr : found->second;
}

int IndexOfControl(const TControl* control)
{
    return control ? control->Native().index : -1;
}

TControl* ControlAt(const TForm& form, int index)
{
    if (index < 0 || index >= static_cast<int>(form.Controls().size()))
        return nullptr;
    return form.Controls()[index].get();
}

TForm::TForm(const TFormDescription& layout)
    : m_layout(&layout), m_native(std::make_unique<TNativeForm>())
{
    const int id = m_native->id = NewFormId();
    Page::CreateForm(id, layout.name, layout.caption);
    Forms()[id] = this;
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const TControlDescription& description = layout.controls[i];
        auto& native = m_native->controls.emplace_back(std::make_unique<TNativeControl>());
        native->formId = id;
        native->index = static_cast<int>(i);
        AddControl(description, *native);
        Page::CreateControl(id, native->index, description, description.ShownCaption(),
                            DescriptionOf(description.kind).glyph);
    }
}

TForm::~TForm()
{
    Forms().erase(m_native->id);
    Page::DestroyForm(m_native->id);
}

void TForm::Show()
{
    if (!m_native->shown) {
        m_native->shown = true;
        ApplyLayout(*this);
    }
    Page::ShowForm(m_native->id, IndexOfControl(FirstTabStop()));
}

void TForm::Close()
{
    Page::HideForm(m_native->id);
    Closed();
}

bool TakesInput(const TControl&)
{
    // Every control of a page's window is enabled and shown with it.
    return true;
}
