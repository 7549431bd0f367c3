/*
 * Lets QUiLoader fill an existing form from a Designer layout. The loader asks createWidget for
 * its widgets; the first request without a parent yields the form given to the constructor, and
 * the others yield the platform controls or, for other classes, what QUiLoader itself makes. Fonts
 * and tab order are separate steps: ApplyStoredFonts walks a finished widget tree, and
 * StoredTabOrder parses the layout text on its own.
 */
#include "platform/TFormLoader.h"

#include "platform/TBitBtn.h"
#include "platform/TEdit.h"
#include "platform/TGroupBox.h"
#include "platform/TLabel.h"
#include "platform/TPanel.h"

#include <QColor>
#include <QXmlStreamReader>

namespace {

QWidget* CreateControl(const QString& className, QWidget* parent)
{
    if (className == QLatin1String("TPanel"))
        return new TPanel(parent);
    if (className == QLatin1String("TGroupBox"))
        return new TGroupBox(parent);
    if (className == QLatin1String("TLabel"))
        return new TLabel(parent);
    if (className == QLatin1String("TEdit"))
        return new TEdit(parent);
    if (className == QLatin1String("TBitBtn"))
        return new TBitBtn(parent);
    return nullptr;
}

void ApplyStoredFont(QWidget* control)
{
    const QVariant height = control->property("fontHeight");
    const QVariant colour = control->property("fontColor");
    if (height.isValid()) {
        QFont font = control->font();
        font.setPixelSize(height.toInt());
        control->setFont(font);
    }
    if (colour.isValid()) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, colour.value<QColor>());
        control->setPalette(palette);
    }
}

} // namespace

TFormLoader::TFormLoader(QWidget* form) : m_form(form) {}

QWidget* TFormLoader::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    QWidget* widget = nullptr;
    // The root is known by having no parent, so the layout has to be loaded without a parent
    // widget; m_formTaken hands the form out only once per loader.
    if (!m_formTaken && !parent) {
        m_formTaken = true;
        widget = m_form;
    } else {
        widget = CreateControl(className, parent);
    }
    if (!widget)
        return QUiLoader::createWidget(className, parent, name);
    // QUiLoader names the widgets it makes itself; the form and our own controls have to be named
    // here, or lookups by name would miss them.
    widget->setObjectName(name);
    return widget;
}

void ApplyStoredFonts(QWidget* root)
{
    // Parents first, so that a control's own font is set on top of its parent's.
    ApplyStoredFont(root);
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            ApplyStoredFonts(widget);
    }
}

QStringList StoredTabOrder(const QByteArray& layout)
{
    QStringList order;
    QXmlStreamReader reader(layout);
    // atEnd() is also true after a parse error, so a malformed layout yields the names read up to
    // there.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("tabstop"))
            order << reader.readElementText();
    }
    return order;
}
