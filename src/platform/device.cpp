/*
 * Finds out which device this is and answers layout questions from its name. The identifier from
 * uname() goes through mapToDevice(), which looks it up in the table, and modelName() keeps the
 * outcome for the life of the process. hasFullHeightScreen() works on that name, not on the
 * identifier, so the table and its list must spell names alike.
 */
#include "platform/device.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <sys/utsname.h>

namespace kivra::device {

namespace {

struct Model {
    const char *name;
    // Slots that an entry leaves out are null, and a lookup has to skip them. A model with a fifth
    // identifier needs a larger array.
    std::array<const char *, 4> identifiers;
};

// A name changed here must also change in hasFullHeightScreen() if it is listed there; otherwise
// that model silently counts as full height.
constexpr Model models[] = {
    {"iPod touch (5th generation)", {"iPod5,1"}},
    {"iPod touch (6th generation)", {"iPod7,1"}},
    {"iPod touch (7th generation)", {"iPod9,1"}},
    {"iPhone 4", {"iPhone3,1", "iPhone3,2", "iPhone3,3"}},
    {"iPhone 4s", {"iPhone4,1"}},
    {"iPhone 5", {"iPhone5,1", "iPhone5,2"}},
    {"iPhone 5c", {"iPhone5,3", "iPhone5,4"}},
    {"iPhone 5s", {"iPhone6,1", "iPhone6,2"}},
    {"iPhone 6", {"iPhone7,2"}},
    {"iPhone 6 Plus", {"iPhone7,1"}},
    {"iPhone 6s", {"iPhone8,1"}},
    {"iPhone 6s Plus", {"iPhone8,2"}},
    {"iPhone 7", {"iPhone9,1", "iPhone9,3"}},
    {"iPhone 7 Plus", {"iPhone9,2", "iPhone9,4"}},
    {"iPhone SE", {"iPhone8,4"}},
    {"iPhone 8", {"iPhone10,1", "iPhone10,4"}},
    {"iPhone 8 Plus", {"iPhone10,2", "iPhone10,5"}},
    {"iPhone X", {"iPhone10,3", "iPhone10,6"}},
    {"iPhone XS", {"iPhone11,2"}},
    {"iPhone XS Max", {"iPhone11,4", "iPhone11,6"}},
    {"iPhone XR", {"iPhone11,8"}},
    {"iPhone 11", {"iPhone12,1"}},
    {"iPhone 11 Pro", {"iPhone12,3"}},
    {"iPhone 11 Pro Max", {"iPhone12,5"}},
    {"iPad 2", {"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}},
    {"iPad (3rd generation)", {"iPad3,1", "iPad3,2", "iPad3,3"}},
    {"iPad (4th generation)", {"iPad3,4", "iPad3,5", "iPad3,6"}},
    {"iPad (5th generation)", {"iPad6,11", "iPad6,12"}},
    {"iPad (6th generation)", {"iPad7,5", "iPad7,6"}},
    {"iPad (7th generation)", {"iPad7,11", "iPad7,12"}},
    {"iPad Air", {"iPad4,1", "iPad4,2", "iPad4,3"}},
    {"iPad Air 2", {"iPad5,3", "iPad5,4"}},
    {"iPad Air (3rd generation)", {"iPad11,4", "iPad11,5"}},
    {"iPad mini", {"iPad2,5", "iPad2,6", "iPad2,7"}},
    {"iPad mini 2", {"iPad4,4", "iPad4,5", "iPad4,6"}},
    {"iPad mini 3", {"iPad4,7", "iPad4,8", "iPad4,9"}},
    {"iPad mini 4", {"iPad5,1", "iPad5,2"}},
    {"iPad mini (5th generation)", {"iPad11,1", "iPad11,2"}},
    {"iPad Pro (9.7-inch)", {"iPad6,3", "iPad6,4"}},
    {"iPad Pro (12.9-inch)", {"iPad6,7", "iPad6,8"}},
    {"iPad Pro (12.9-inch) (2nd generation)", {"iPad7,1", "iPad7,2"}},
    {"iPad Pro (10.5-inch)", {"iPad7,3", "iPad7,4"}},
    {"iPad Pro (11-inch)", {"iPad8,1", "iPad8,2", "iPad8,3", "iPad8,4"}},
    {"iPad Pro (12.9-inch) (3rd generation)", {"iPad8,5", "iPad8,6", "iPad8,7", "iPad8,8"}},
    {"Apple TV", {"AppleTV5,3"}},
    {"Apple TV 4K", {"AppleTV6,2"}},
    {"HomePod", {"AudioAccessory1,1"}},
};

// The space at the end belongs to the prefix: cutting it by its size turns "Simulator iPhone 8"
// into "iPhone 8".
constexpr QStringView simulatorPrefix = u"Simulator ";

QString marketingName(const QString &identifier)
{
    // Without the null test, an empty identifier would equal an unused slot and take the name of
    // the first model.
    const auto matches = [&](const char *known) { return known && identifier == QLatin1String(known); };
    for (const Model &model : models) {
        if (std::ranges::any_of(model.identifiers, matches))
            return model.name;
    }
    // An identifier that the table lacks stands as its own name.
    return identifier;
}

QString machineIdentifier()
{
    // Zeroed first, so that the text is empty, not garbage, if uname() fails.
    utsname system{};
    uname(&system);
    return QString::fromLatin1(system.machine);
}

}  // namespace

QString mapToDevice(const QString &identifier)
{
    // These two are processor names, which a simulator reports in place of a model. The
    // environment then tells the model: "iPhone10,4" gives "Simulator iPhone 8", and without the
    // variable the result is "Simulator iOS".
    if (identifier != u"i386" && identifier != u"x86_64")
        return marketingName(identifier);
    return simulatorPrefix.toString() + marketingName(qEnvironmentVariable("SIMULATOR_MODEL_IDENTIFIER", "iOS"));
}

bool hasFullHeightScreen(const QString &modelName)
{
    static const QStringList withHomeButton{"iPhone 5s",      "iPhone 6",     "iPhone 6 Plus", "iPhone 6s",
                                            "iPhone 6s Plus", "iPhone 7",     "iPhone 7 Plus", "iPhone SE",
                                            "iPhone 8",       "iPhone 8 Plus"};
    // The list names the exceptions, so whatever is not on it counts as full height, an unknown
    // identifier or "Simulator iOS" included. The prefix is cut first, so a simulated model gets
    // the same answer as the real one.
    return !withHomeButton.contains(modelName.startsWith(simulatorPrefix) ? modelName.sliced(simulatorPrefix.size())
                                                                          : modelName);
}

QString modelName()
{
    // Worked out once, on the first call; a later change of the environment has no effect.
    static const QString name = mapToDevice(machineIdentifier());
    return name;
}

bool isDeviceHadHair()
{
    return hasFullHeightScreen(modelName());
}

double additionalBottom()
{
    return isDeviceHadHair() ? -25.0 : 34.0;
}

}  // namespace kivra::device
