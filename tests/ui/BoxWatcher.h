#pragma once

#include "QtPrinting.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

// What a test saw of a modal box while it was open.
struct SeenBox {
    QString className;
    QString caption;
    QString shownText; // the text as the box displays it
    bool hasIcon = false;
    int messageBoxIcon = -1; // QMessageBox::Icon of a standard box
    QStringList buttons;
    QRect frame;
    QRect okButton; // in global coordinates
    QRect screen;
    bool opened = false;
};

// Arms a watcher for the next modal box: when it opens, records it into `seen`, runs `act` on it
// (which must close it; by default Escape) and lets the caller's code go on. Fails the test if no
// box opens within a few seconds.
void WhenBoxOpens(SeenBox& seen, std::function<void(QDialog*)> act = {});

// Presses a key in the box the way a user does, on its focused control.
void PressInBox(QDialog* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
