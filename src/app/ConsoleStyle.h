#pragma once

class QApplication;

// The dark desk palette for menus, popups and dialogs.
void applyConsoleStyle(QApplication& app);
