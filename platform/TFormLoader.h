#pragma once

#include <QStringList>
#include <QUiLoader>

// Builds a form from its stored layout (a Qt Designer file): the layout's root is the existing
// form object itself, and the layout's control classes are ours.
class TFormLoader : public QUiLoader {
public:
    explicit TFormLoader(QWidget* form);

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;

private:
    QWidget* m_form;
    bool m_formTaken = false;
};

// The tab order that the stored layout lists, as control names.
QStringList StoredTabOrder(const QByteArray& layout);

// The stored layout gives font heights in pixels ("fontHeight") and font colours ("fontColor")
// as properties of each control; this puts them into the controls' fonts and palettes.
void ApplyStoredFonts(QWidget* root);
