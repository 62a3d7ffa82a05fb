// The captions the key-action decoder takes from the language texts.
#pragma once

#include "device/KeyActionDecoder.h"

// Number of the language text naming a MouseAction; 0 for any other value.
int MouseActionTextId(int action);

// A consumer usage's caption in the current language: its media tile's text on one line
// (a line break becomes a blank); empty for a usage no media tile has.
std::wstring ConsumerLanguageCaption(int usage);

// The decoder's captions in the current language: mouse actions, consumer usages, and the
// base-layer function (the caption its palette tile has).
KeyActionTexts LanguageKeyActionTexts();
