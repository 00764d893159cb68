#include "bridge/RZSchedule.h"

QString RZSchedule::archiveClassName() const {
    return QStringLiteral("RZSchedule");
}

// A schedule record is archived as its class alone and comes back empty.
void RZSchedule::encodeWithCoder(KeyedArchiver&) const {}

std::shared_ptr<RZSchedule> RZSchedule::initWithCoder(KeyedUnarchiver&) {
    return init();
}
