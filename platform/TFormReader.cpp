/*
 * Builds a form's controls from a Designer layout in one forward pass over the XML, without
 * QUiLoader. ReadLayout runs a LayoutReader, which fills the given form, creates the child
 * controls recursively, writes their properties and returns the tab order as control names. Label
 * buddies are collected on the way and connected at the end. Font heights and colours merely
 * become properties of the controls, so ApplyStoredFonts has to run after ReadLayout to make them
 * visible. Anything the reader rejects ends in a std::runtime_error that names the line.
 */
#include "platform/TFormReader.h"

#include "platform/LayoutFonts.h"
#include "platform/TBitBtn.h"
#include "platform/TEdit.h"
#include "platform/TGroupBox.h"
#include "platform/TLabel.h"
#include "platform/TPanel.h"

#include <QColor>
#include <QFont>
#include <QMetaProperty>
#include <QRect>
#include <QXmlStreamReader>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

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

// The part of a font that a layout sets; the rest comes from the parent.
struct StoredFont {
    std::optional<QString> family;
    std::optional<bool> bold;
};

// Serves a single Read(), which uses up m_xml. The methods that read an element start on its start
// tag and leave the reader on its end tag; the caller's next readNextStartElement() then finds the
// following sibling. Reading less or more than that would make the caller take the wrong element
// for the next one.
class LayoutReader {
public:
    LayoutReader(QWidget& form, const QByteArray& layout) : m_form(form), m_xml(layout) {}

    QStringList Read()
    {
        bool rootSeen = false;
        while (m_xml.readNextStartElement()) {
            // Without a skip or a read here, the next readNextStartElement() returns the first
            // child of "ui", so this same loop also handles the children and ends at the closing
            // "ui" tag.
            if (m_xml.name() == QLatin1String("ui"))
                continue; // descend into the document element
            // Only the first top-level widget is the form; a further one falls through to the last
            // branch and is skipped.
            if (m_xml.name() == QLatin1String("widget") && !rootSeen) {
                rootSeen = true;
                m_form.setObjectName(Attribute("name"));
                ReadWidgetBody(&m_form);
            } else if (m_xml.name() == QLatin1String("tabstops")) {
                while (m_xml.readNextStartElement())
                    m_tabOrder << Text();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // readNextStartElement() returns false at an end tag and on a parse error alike, so the
        // reading loops just end on broken XML, and the error has to be asked for here.
        if (m_xml.hasError())
            Fail(m_xml.errorString());
        if (!rootSeen)
            Fail(QStringLiteral("no form"));
        ResolveBuddies();
        return m_tabOrder;
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        // The line is where the reader stands now. For a buddy that cannot be resolved, that is
        // where reading stopped, not the line of the label.
        throw std::runtime_error(
            QStringLiteral("layout line %1: %2").arg(m_xml.lineNumber()).arg(what).toStdString());
    }

    QString Attribute(const char* name) const
    {
        return m_xml.attributes().value(QLatin1String(name)).toString();
    }

    QString Text() { return m_xml.readElementText(); }

    int Number()
    {
        bool ok = false;
        // toInt() reports failure through ok and returns 0, so without the check an empty element
        // or "12px" would pass as 0.
        const int value = Text().toInt(&ok);
        if (!ok)
            Fail(QStringLiteral("not a number"));
        return value;
    }

    // Reads the properties and child controls of a <widget> element up to its end.
    void ReadWidgetBody(QWidget* widget)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("property")) {
                ReadProperty(widget);
            } else if (m_xml.name() == QLatin1String("widget")) {
                const QString className = Attribute("class");
                // The control belongs to its Qt parent from the start. If a later Fail() throws,
                // the controls made so far stay in the form and are deleted with it.
                QWidget* child = CreateControl(className, widget);
                if (!child)
                    Fail(QStringLiteral("unknown control class ") + className);
                child->setObjectName(Attribute("name"));
                ReadWidgetBody(child);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    void ReadProperty(QWidget* widget)
    {
        const QString name = Attribute("name");
        // The value's type is the tag of the property's first child element, for example "rect" or
        // "number", so a property without a child cannot be read.
        if (!m_xml.readNextStartElement())
            Fail(QStringLiteral("property without a value: ") + name);
        const QStringView type = m_xml.name();
        if (type == QLatin1String("rect")) {
            const QRect bounds = ReadRect();
            // The form's own geometry gives its client size; where it stands is decided on show.
            if (name == QLatin1String("geometry") && widget == &m_form)
                widget->resize(bounds.size());
            else
                Write(widget, name, bounds);
        } else if (type == QLatin1String("font")) {
            ApplyFont(widget, ReadFont());
        } else if (type == QLatin1String("color")) {
            Write(widget, name, ReadColor());
        } else if (type == QLatin1String("number")) {
            Write(widget, name, Number());
        } else if (type == QLatin1String("bool")) {
            Write(widget, name, Text() == QLatin1String("true"));
        } else if (type == QLatin1String("enum")) {
            WriteEnum(widget, name, Text());
        } else if (type == QLatin1String("cstring") && name == QLatin1String("buddy")) {
            // The named control may come later in the layout than its label, so only the name is
            // noted here. This branch has to precede the general "cstring" one, which would write
            // the name as an ordinary property.
            m_buddies.emplace_back(widget, Text());
        } else if (type == QLatin1String("string") || type == QLatin1String("cstring")) {
            Write(widget, name, Text());
        } else {
            Fail(QStringLiteral("unsupported value type ") + type.toString());
        }
        m_xml.skipCurrentElement(); // the end of <property>
    }

    QRect ReadRect()
    {
        // A default QRect has width and height 0. moveLeft() and moveTop() keep the size, and
        // setWidth() and setHeight() keep the top-left corner, so no part undoes another: left 10
        // with width 100 covers the columns 10 to 109.
        QRect bounds;
        while (m_xml.readNextStartElement()) {
            const QStringView part = m_xml.name();
            const int value = Number();
            if (part == QLatin1String("x"))
                bounds.moveLeft(value);
            else if (part == QLatin1String("y"))
                bounds.moveTop(value);
            else if (part == QLatin1String("width"))
                bounds.setWidth(value);
            else if (part == QLatin1String("height"))
                bounds.setHeight(value);
        }
        return bounds;
    }

    StoredFont ReadFont()
    {
        StoredFont font;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("family"))
                font.family = Text();
            else if (m_xml.name() == QLatin1String("bold"))
                font.bold = Text() == QLatin1String("true");
            else
                m_xml.skipCurrentElement();
        }
        return font;
    }

    QColor ReadColor()
    {
        // A component that the layout leaves out stays 0, and the resulting colour is opaque.
        int red = 0, green = 0, blue = 0;
        while (m_xml.readNextStartElement()) {
            const QStringView part = m_xml.name();
            const int value = Number();
            if (part == QLatin1String("red"))
                red = value;
            else if (part == QLatin1String("green"))
                green = value;
            else if (part == QLatin1String("blue"))
                blue = value;
        }
        return QColor(red, green, blue);
    }

    static void ApplyFont(QWidget* widget, const StoredFont& stored)
    {
        // Starting from the control's current font keeps what the layout does not set, such as the
        // size or an inherited family.
        QFont font = widget->font();
        // The installed face is named at once: asking fontconfig for a family it lacks first
        // costs a noticeable part of the start.
        if (stored.family)
            font.setFamily(InstalledFamilyFor(*stored.family));
        if (stored.bold)
            font.setBold(*stored.bold);
        widget->setFont(font);
    }

    // A declared property is written through the control's meta-object; any other is kept as a
    // dynamic property for the form to read.
    void Write(QWidget* widget, const QString& name, const QVariant& value)
    {
        const QByteArray key = name.toLatin1();
        const int index = widget->metaObject()->indexOfProperty(key.constData());
        // The two cases are kept apart because setProperty() returns false for a dynamic property
        // even when it stored the value; only the write to a declared property can report a real
        // failure.
        if (index < 0) {
            widget->setProperty(key.constData(), value);
            return;
        }
        if (!widget->metaObject()->property(index).write(widget, value))
            Fail(QStringLiteral("cannot set ") + name);
    }

    void WriteEnum(QWidget* widget, const QString& name, const QString& scopedKey)
    {
        const QByteArray key = name.toLatin1();
        // For an undeclared name the index is -1 and the property invalid; isEnumType() is then
        // false, ok stays false and the layout is rejected. Unlike in Write(), an enum never
        // becomes a dynamic property, since its key could not be turned into a number.
        const QMetaProperty property =
            widget->metaObject()->property(widget->metaObject()->indexOfProperty(key.constData()));
        // The layout may qualify the key, but keyToValue() is given the bare one: "QFrame::Raised"
        // becomes "Raised". A key without "::" stays as it is.
        const QByteArray value = scopedKey.section(QLatin1String("::"), -1).toLatin1();
        bool ok = false;
        const int number =
            property.isEnumType() ? property.enumerator().keyToValue(value.constData(), &ok) : -1;
        if (!ok || !property.write(widget, number))
            Fail(QStringLiteral("unknown value ") + scopedKey + QLatin1String(" of ") + name);
    }

    void ResolveBuddies()
    {
        // By now the whole tree exists, so findChild() reaches controls at any depth, whichever
        // order the layout had them in.
        for (const auto& [label, buddyName] : m_buddies) {
            auto* buddy = m_form.findChild<QWidget*>(buddyName);
            auto* asLabel = qobject_cast<QLabel*>(label);
            if (!buddy || !asLabel)
                Fail(QStringLiteral("unknown buddy ") + buddyName);
            asLabel->setBuddy(buddy);
        }
    }

    QWidget& m_form;
    QXmlStreamReader m_xml;
    QStringList m_tabOrder;
    std::vector<std::pair<QWidget*, QString>> m_buddies;
};

void ApplyStoredFont(QWidget* control)
{
    const QVariant height = control->property("fontHeight");
    const QVariant colour = control->property("fontColor");
    // property() finds declared and dynamic properties alike and gives an invalid value when the
    // layout set none; the control then keeps the font and colour it has.
    if (height.isValid()) {
        QFont font = control->font();
        font.setPixelSize(height.toInt());
        // This comes after setPixelSize(), so the fitting sees the font at its final height.
        FitToLayoutWidths(font);
        control->setFont(font);
    }
    if (colour.isValid()) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::WindowText, colour.value<QColor>());
        control->setPalette(palette);
    }
}

} // namespace

QStringList ReadLayout(QWidget& form, const QByteArray& layout)
{
    return LayoutReader(form, layout).Read();
}

void ApplyStoredFonts(QWidget* root)
{
    // Parents first, so that a control's own font is set on top of its parent's.
    ApplyStoredFont(root);
    for (QObject* child : root->children()) {
        // Child windows, such as dialogs owned by the form, are left out together with everything
        // below them.
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            ApplyStoredFonts(widget);
    }
}
