// What nearly every test includes, parsed once.
#pragma once

#include "pch_widgets.h"

#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
