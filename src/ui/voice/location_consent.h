#pragma once

#include "platform/location.h"

#include <QPointer>
#include <QWidget>

namespace kivra {

/// Asks the customer, in a small dialog over the view, whether the chat may read the position once. Closing the
/// view, or the dialog without an answer, answers no.
Location::ConsentPrompt locationConsentPrompt(QWidget *over);

}  // namespace kivra
