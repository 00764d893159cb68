// The HTTP reply parser, given the input as what a server sent: read whole, in pieces of lengths
// the input decides, and byte by byte, both as the reply to a GET and to a HEAD, before and after
// the peer closes. However the bytes arrive, the outcome must be the same.
#include "FuzzSupport.h"
#include "platform/HttpReplyParser.h"

#include <QString>

#include <functional>

namespace {

struct Outcome {
    HttpReplyParser::State state;
    int status;
    QByteArray body;
    QString failure;
    bool operator==(const Outcome&) const = default;
};

using PieceLength = std::function<qsizetype()>;

Outcome outcomeOf(const HttpReplyParser& parser, const QByteArray& body) {
    return Outcome{parser.state(), parser.statusCode(), body, parser.failure()};
}

// The outcome once every byte has arrived, and once the peer has closed after them.
std::pair<Outcome, Outcome> read(QByteArrayView reply, bool bodyless, const PieceLength& nextLength) {
    HttpReplyParser parser(bodyless);
    QByteArray body;
    for (qsizetype at = 0; at < reply.size();) {
        const qsizetype length = std::min(nextLength(), reply.size() - at);
        parser.feed(reply.sliced(at, length), &body);
        at += length;
    }
    const Outcome arrived = outcomeOf(parser, body);
    parser.peerClosed();
    return {arrived, outcomeOf(parser, body)};
}

// Lengths from 1 to `longest`, drawn from a generator seeded by the input, so a finding replays.
PieceLength drawnLengths(QByteArrayView reply, quint32 longest) {
    quint32 state = 2166136261u;
    for (const char c : reply)
        state = (state ^ quint8(c)) * 16777619u;
    return [state, longest]() mutable {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return qsizetype(1 + (state == 0 ? 0 : state % longest));
    };
}

void check(const std::pair<Outcome, Outcome>& outcome, bool bodyless) {
    for (const Outcome& one : {outcome.first, outcome.second}) {
        if (one.failure.isEmpty() == (one.state == HttpReplyParser::State::Broken))
            Fuzz::fail("a reply is broken without a reason, or has a reason without being broken");
        if (one.status != 0 && (one.status < 100 || one.status > 599))
            Fuzz::fail("a status outside 100 to 599 was taken");
        if (bodyless && !one.body.isEmpty())
            Fuzz::fail("the reply to a HEAD request has a body");
    }
    if (outcome.second.state != HttpReplyParser::State::Complete &&
        outcome.second.state != HttpReplyParser::State::Broken)
        Fuzz::fail("a reply neither completed nor broke off when the peer closed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply = Fuzz::bytes(data, size);
    for (const bool bodyless : {false, true}) {
        const auto whole = read(reply, bodyless, [&] { return std::max<qsizetype>(reply.size(), 1); });
        check(whole, bodyless);
        if (read(reply, bodyless, [] { return qsizetype(1); }) != whole)
            Fuzz::fail("read byte by byte, the reply ends otherwise than read whole");
        for (const quint32 longest : {7u, 300u}) {
            if (read(reply, bodyless, drawnLengths(reply, longest)) != whole)
                Fuzz::fail("read in pieces, the reply ends otherwise than read whole");
        }
    }
    return 0;
}
