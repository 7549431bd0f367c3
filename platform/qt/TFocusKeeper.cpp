/*
 * Captures on construction and restores on destruction, so it must be created before the box opens
 * and outlive it.
 */
#include "TFocusKeeper.h"

#include <QApplication>

TFocusKeeper::TFocusKeeper()
    : m_window(QApplication::activeWindow()), m_focused(QApplication::focusWidget())
{}

TFocusKeeper::~TFocusKeeper()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->activateWindow();
    // This reason makes TEditWidget delay selecting its text.
    if (m_focused && m_focused->window() == m_window && m_focused->isVisible())
        m_focused->setFocus(Qt::ActiveWindowFocusReason);
}
