#pragma once

#include <QByteArray>
#include <QStringList>
#include <QWidget>

// Builds a form from its stored layout, a Qt Designer file whose root is the form itself and
// whose controls are ours (TPanel, TGroupBox, TLabel, TEdit, TBitBtn). It reads what such layouts
// hold: geometry, strings, numbers, booleans, enumerations, fonts, colours, label buddies and the
// tab order. A property that the control does not declare is kept as a dynamic property of it.
// Returns the tab order as control names; a malformed layout or an unknown class throws
// std::runtime_error.
QStringList ReadLayout(QWidget& form, const QByteArray& layout);

// The stored layout gives font heights in pixels ("fontHeight") and font colours ("fontColor")
// as properties of each control; this puts them into the controls' fonts and palettes.
void ApplyStoredFonts(QWidget* root);
