// What the layer shows over a screen and keeps inside the main window, as the handheld does:
// the soft-key menu, the help view, message boxes and the popups of Qt's own controls (spinner
// lists, calendars, context menus).
#pragma once

#include <QRect>
#include <QSize>
#include <memory>
#include <string>
#include <string_view>

#include "platform/window.h"

class QDialog;
class QTextBrowser;
class QWidget;

namespace cb {

enum class PopupSide { below, above };

// Where a popup of the given size goes inside bounds, beside anchor: on the preferred side
// when it fits there, else on the other side; when neither holds it, on the roomier side
// shrunk to fit (a list scrolls), unless that side is lower than minHeight: then it lies over
// the anchor. Its width is at most the bounds' width; it starts at the anchor's left edge (its
// right edge with alignRight) and is moved sideways to stay inside.
QRect placePopup(QSize size, QRect anchor, QRect bounds, PopupSide side, bool alignRight,
                 int minHeight);
// r moved, and shrunk when larger, to lie inside bounds.
QRect clampInside(QRect r, QRect bounds);

// The main window's area in global coordinates; empty when there is none.
QRect mainWindowGlobalRect();

// Fits every popup window that belongs to the main window (lists, calendars, menus,
// tool tips) inside it as it shows. Installed once; called when controls are made.
void keepPopupsInside();

// The soft-key menu of w as a panel inside the main window, opened from the soft key of that
// side; submenus replace their menu in the panel, with a row that leads back. A chosen
// command reaches w after the panel has closed. Returns the panel (tests look at it).
QWidget* openMenuPanel(Window* w, int side);
QWidget* menuPanel();  // the open panel, or null
void closeMenuPanel();

// The help view over the whole main window, at topic; null without a main window.
QTextBrowser* openHelpView(const char* topic);

// A message box laid out and placed, not yet run: centred on the main window and inside it,
// or on the screen when there is no main window.
std::unique_ptr<QDialog> buildMessageBox(Window* owner, std::u16string_view text,
                                         std::u16string_view title, uint32_t flags);

}  // namespace cb
