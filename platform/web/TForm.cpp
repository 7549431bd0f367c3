// TForm in the page: the window and its controls as elements, scaled to the screen's density and
// centred when first shown.

#include "TForm.h"

#include "LayoutScaling.h"
#include "Page.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"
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

std::unique_ptr<TControl> MakeControl(TForm& form, const TControlDescription& description,
                                      TNativeControl& native)
{
    switch (description.controlClass) {
    case TControlClass::Panel:
        return std::make_unique<TPanel>(form, description, native);
    case TControlClass::GroupBox:
        return std::make_unique<TGroupBox>(form, description, native);
    case TControlClass::Label:
        return std::make_unique<TLabel>(form, description, native);
    case TControlClass::Edit:
        return std::make_unique<TEdit>(form, description, native);
    case TControlClass::BitBtn:
        return std::make_unique<TBitBtn>(form, description, native);
    }
    return nullptr;
}

// The screen's density: the browser's device pixel ratio over the CSS pixel's 96 per inch.
int PixelsPerInch()
{
    return static_cast<int>(std::lround(96 * Page::DevicePixelRatio()));
}

// Scales the layout to the screen by the density rule and hands every bound and font to the page
// in device pixels.
void ApplyLayout(const TForm& form)
{
    const TFormDescription& layout = form.Layout();
    const int id = form.Native().id;
    const int windowFontHeight = ScreenFontHeight(layout, PixelsPerInch());
    const TScale scale = LayoutScale(layout, Page::LineHeight(layout.font, windowFontHeight));
    Page::SetFont(id, -1, layout.font, windowFontHeight);
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const TControlDescription& control = layout.controls[i];
        Page::SetBounds(id, static_cast<int>(i), Scaled(control.bounds, scale));
        if (control.hasFont)
            Page::SetFont(id, static_cast<int>(i), control.font, scale(control.font.height));
    }
    Page::SetClientSize(id, scale(layout.bounds.width), scale(layout.bounds.height));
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
        m_controls.push_back(MakeControl(*this, description, *native));
        const char* glyph = description.controlClass == TControlClass::BitBtn
                                ? KindGlyph(description.kind)
                                : nullptr;
        Page::CreateControl(id, native->index, description, description.ShownCaption(), glyph);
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
    const std::vector<TControl*> stops = TabStops();
    Page::ShowForm(m_native->id, stops.empty() ? -1 : IndexOfControl(stops.front()));
}

void TForm::Close()
{
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}
