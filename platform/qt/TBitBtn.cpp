/*
 * The look of each kind comes from one table, which setKind applies as glyph, caption and default
 * state. Clicks by mouse, Space or access key all end in OnClick through the signal connected in
 * the constructor. Return and Enter are handed on instead of pressing the button.
 */
#include "platform/TBitBtn.h"

#include "platform/TApplication.h"

#include <QIcon>
#include <QKeyEvent>

namespace {

constexpr QSize kGlyphSize(18, 18);

struct KindLook {
    const char* glyph;
    const char* caption;
};

KindLook LookOf(TBitBtn::Kind kind)
{
    switch (kind) {
    case TBitBtn::bkOK:
        return {"BBOK", "OK"};
    case TBitBtn::bkHelp:
        return {"BBHELP", "&Hilfe"};
    case TBitBtn::bkClose:
        return {"BBCLOSE", "&Schlie\u00DFen"};
    case TBitBtn::bkCustom:
        break;
    }
    return {nullptr, nullptr};
}

// The glyph with its greyed twin for the disabled state, each also at twice the size.
QIcon GlyphIcon(const QString& name)
{
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        const QString base = QStringLiteral(":/glyphs/") + name +
                             (mode == QIcon::Disabled ? QStringLiteral("-disabled") : QString());
        icon.addFile(base + QStringLiteral(".png"), kGlyphSize, mode);
        icon.addFile(base + QStringLiteral("@2x.png"), kGlyphSize * 2, mode);
    }
    return icon;
}

} // namespace

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    // In a QDialog a push button is auto-default and would become the default merely by getting
    // the focus.
    setAutoDefault(false);
    setIconSize(kGlyphSize);
    connect(this, &QAbstractButton::clicked, this, [this] { CallEventHandler(OnClick); });
}

void TBitBtn::setKind(Kind kind)
{
    m_kind = kind;
    const KindLook look = LookOf(kind);
    setIcon(look.glyph ? GlyphIcon(QString::fromLatin1(look.glyph)) : QIcon());
    // A caption set before the kind is kept.
    if (text().isEmpty() && look.caption)
        setText(QString::fromUtf8(look.caption));
    if (kind == bkOK)
        setDefault(true);
}

bool TBitBtn::event(QEvent* event)
{
    // An access key clicks the button at once and leaves the focus where it is.
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            click();
        return true;
    }
    return QPushButton::event(event);
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event travels on to the parent widget.
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}
