#pragma once

#include <QString>
#include <QUrl>

// Where the social services live and who the application is to them, each replaceable through
// the environment so that tests can put fakes on loopback:
//   LUMETTA_SOCIAL_GRAPH_URL   the social network's graph interface (https://graph.facebook.com)
//   LUMETTA_MICROBLOG_URL      the microblog's web interface (https://api.twitter.com)
//   LUMETTA_FACEBOOK_APP_ID    the application's identifier at the social network, 16 digits
// Read anew at every use. An endpoint variable that holds no http(s) URL with a host gives an
// invalid URL, so that nothing is sent rather than falling back to the real service.
struct SocialSettings {
    QUrl graphURL;
    QUrl microblogURL;
    QString facebookAppId;

    static SocialSettings read();

    // `path` ("/me/notifications") under the graph interface, or an invalid URL when that is.
    QUrl graphURLWithPath(const QString& path) const { return withPath(graphURL, path); }
    QUrl microblogURLWithPath(const QString& path) const { return withPath(microblogURL, path); }

private:
    static QUrl withPath(const QUrl& base, const QString& path);
};
