/*
 * Gives a label's characters, stripping markup only when supportRichText is on.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RichText.h"

namespace cc::ui {

std::string Text::PlainText() const { return supportRichText ? StripRichText(text) : text; }

}  // namespace cc::ui
