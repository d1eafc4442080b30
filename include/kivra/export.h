#pragma once

#include <QtGlobal>

/// Marks what the shared library offers to a host. Every other symbol is hidden.
#define KIVRA_EXPORT Q_DECL_EXPORT
