#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QGeoPositionInfoSource;

namespace kivra {

/// A place on the earth, in degrees.
struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPosition &) const = default;
};

/// What the customer has decided about sharing the position.
enum class LocationAuthorization { notDetermined, denied, granted };

/// Where the customer is. No position is read before the customer has agreed: the desktop has no prompt of its own,
/// so this layer asks through a prompt that the screen supplies, and remembers the answer while the process runs.
/// Everything arrives on the GUI thread.
class Location : public QObject {
    Q_OBJECT

public:
    /// Shows the question, and calls the answer once, with true for yes.
    using ConsentPrompt = std::function<void(std::function<void(bool granted)> answer)>;

    /// Whether the machine can tell a position at all.
    virtual bool servicesEnabled() const = 0;

    LocationAuthorization authorization() const { return m_authorization; }

    /// Without a prompt the answer is no.
    void setConsentPrompt(ConsentPrompt prompt) { m_prompt = std::move(prompt); }

    /// Asks the customer when nothing is decided yet; the answer comes as authorizationChanged().
    void requestAuthorization();

    /// Reads one position, as located() or locationFailed(). Nothing happens without consent.
    void requestLocation();

    /// Gives up a reading that is under way.
    void stopUpdatingLocation();

signals:
    void authorizationChanged(LocationAuthorization authorization);
    void located(const GeoPosition &position);
    /// With a description for the customer.
    void locationFailed(const QString &description);

protected:
    explicit Location(LocationAuthorization authorization = LocationAuthorization::notDetermined)
        : m_authorization(authorization)
    {}

    virtual void startLocating() = 0;
    virtual void stopLocating() = 0;

    /// For a reading that the system refused.
    void deny();

private:
    void decide(LocationAuthorization authorization);

    LocationAuthorization m_authorization;
    ConsentPrompt m_prompt;
    bool m_isAsking = false;
};

/// The system's positioning service, through Qt Positioning.
class SystemLocation final : public Location {
public:
    SystemLocation();
    ~SystemLocation() override;

    bool servicesEnabled() const override;

private:
    QGeoPositionInfoSource *source() const;
    void startLocating() override;
    void stopLocating() override;

    mutable std::unique_ptr<QGeoPositionInfoSource> m_source;
    mutable bool m_isProbed = false;
};

/// Always the same place, for a demonstration. It still asks for consent, unless told that it was given.
class FixedLocation final : public Location {
public:
    explicit FixedLocation(const GeoPosition &position,
                           LocationAuthorization authorization = LocationAuthorization::notDetermined)
        : Location(authorization), m_position(position)
    {}

    bool servicesEnabled() const override { return true; }

private:
    void startLocating() override;
    void stopLocating() override { ++m_reading; }

    GeoPosition m_position;
    int m_reading = 0;  ///< Counts readings, so that a given-up one delivers nothing.
};

}  // namespace kivra
