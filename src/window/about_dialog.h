// The about box the Help menu shows.
#ifndef TARNLY_WINDOW_ABOUT_DIALOG_H
#define TARNLY_WINDOW_ABOUT_DIALOG_H

#include "window/about_dialog_base.h"

class AboutDialog : public AboutDialogBase {};

#endif
