/*
 * Runs lamp work on a target in one of several ways of reading a group. PerMember resolves the
 * target at once and gives each group member its own bridge read. The other modes read once,
 * resolve the target inside that read's completion, and then either act there or start member
 * reads. Every path goes through readStoredBridge or runBridgeOperation with the same context.
 */
#include "model/LampTargetOperation.h"

#include "bridge/RZHue.h"
#include "model/BridgeOperation.h"
#include "model/RZLumettaGroupStore.h"
#include "platform/LeadingInteger.h"

namespace {

void readMembers(const QString& groupName, const LampWork& work, const QObject* context) {
    for (const auto& group : RZLumettaGroupStore::sharedStore()->groupsNamed(groupName)) {
        // Starts one bridge read per member position. Each read carries the group and the
        // position, not the member text, so edits made before the read completes are taken into
        // account.
        for (qsizetype position = 0; position < group->lampArray().size(); ++position) {
            runBridgeOperation(
                [group, position, work](const std::shared_ptr<RZHue>& hue) {
                    // The group may have lost members by the time the read completes; a position
                    // past the end is skipped.
                    if (position >= group->lampArray().size())
                        return;
                    if (auto lamp = lampAtIndex(*hue, leadingInteger(group->lampArray().at(position))))
                        work(lamp);
                },
                context);
        }
    }
}

void actInRead(const LampTarget& target, const std::shared_ptr<RZHue>& hue, const LampWork& work) {
    // readStoredBridge calls back even after a failed read, so this check is what keeps work away
    // from a null bridge or a read without lamps.
    if (!holdsLamps(hue))
        return;
    for (const auto& lamp : target.lampsIn(*hue))
        work(lamp);
}

} // namespace

void actOnTarget(const TargetSource& source, GroupReads reads, LampWork work, const QObject* context) {
    if (reads == GroupReads::PerMember) {
        // PerMember calls the source once, now, before any read starts.
        const LampTarget target = source();
        if (target.kind() == LampTarget::Kind::Group)
            readMembers(target.text(), work, context);
        else
            readStoredBridge([target, work](const std::shared_ptr<RZHue>& hue) { actInRead(target, hue, work); },
                             context);
        return;
    }
    // The completion runs only while the context lives, so handing it on to the member reads is safe.
    readStoredBridge(
        [source, reads, work, context](const std::shared_ptr<RZHue>& hue) {
            const LampTarget target = source();
            if (target.kind() != LampTarget::Kind::Group || reads == GroupReads::OneRead) {
                actInRead(target, hue, work);
                return;
            }
            // FirstReadThenMembersAlways starts member reads even when the first read failed or
            // gave no lamps; any other group mode does so only after a read that holds lamps.
            if (reads == GroupReads::FirstReadThenMembersAlways || holdsLamps(hue))
                readMembers(target.text(), work, context);
        },
        context);
}

void actOnTarget(const LampTarget& target, GroupReads reads, LampWork work, const QObject* context) {
    // A fixed target is wrapped as a source that returns a copy of it, so both overloads share one
    // path.
    actOnTarget([target] { return target; }, reads, std::move(work), context);
}
