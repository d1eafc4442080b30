#pragma once

#include <QJsonValue>
#include <QStringView>

#include <functional>

namespace kivra {

/// Offers `change` the value and every value in it, at any depth, each before what it holds, with the key under which
/// it lies (an array's elements come with the array's key, the value itself with none). `change` changes it in place,
/// or to undefined for a member to go, and answers whether it did. Answers whether anything changed: what nothing
/// changed is not copied. The bounds of a message walk it so.
bool changeEach(QJsonValue &value, const std::function<bool(QStringView key, QJsonValue &value)> &change,
                QStringView key = {});

}  // namespace kivra
