/*
 * Table tests of the URL text helpers: values are escaped byte by byte, pairs are joined into a
 * query or form body by the same rules, and URLs are reduced to a loggable part and a scheme.
 */
#include <gtest/gtest.h>

#include "runtime/net/Net.h"

namespace {

TEST(NetEncoding, PercentEncodingKeepsOnlyUnreserved) {
    struct Case {
        std::string in, query, form;
    };
    // The two encodings part only at the space, %20 against +, so a literal plus must become %2B
    // in both. The last string carries its length, 4, because it starts with a zero byte.
    const Case cases[] = {
        {"", "", ""},
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b", "a+b"},
        {"a+b", "a%2Bb", "a%2Bb"},
        {"&=?/#%:@", "%26%3D%3F%2F%23%25%3A%40", "%26%3D%3F%2F%23%25%3A%40"},
        {"w\xC3\xA4sche", "w%C3%A4sche", "w%C3%A4sche"},
        {std::string("\x00\x01\x7f\xff", 4), "%00%01%7F%FF", "%00%01%7F%FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::net::encodeQueryValue(c.in), c.query) << c.in;
        EXPECT_EQ(rt::net::encodeFormField(c.in), c.form) << c.in;
    }
}

TEST(NetEncoding, QueryAndFormBodies) {
    // Order is kept, and an empty value still writes its equals sign.
    rt::net::Fields pairs = {{"a b", "1&2"}, {"k", ""}, {"x", "y z"}};
    EXPECT_EQ(rt::net::buildQuery(pairs), "a%20b=1%262&k=&x=y%20z");
    EXPECT_EQ(rt::net::buildFormBody(pairs), "a+b=1%262&k=&x=y+z");
    EXPECT_EQ(rt::net::buildQuery({}), "");
}

TEST(NetEncoding, UrlsForLogsAndSchemes) {
    struct Case {
        std::string url, redacted, scheme;
    };
    // An @ marks user info only before the path: u:pw@ goes, a@b stays.
    const Case cases[] = {
        {"http://h/p?id=1#f", "http://h/p", "http"},
        {"HTTPS://u:pw@h:8/p?x", "HTTPS://h:8/p", "https"},
        {"http://h/a@b?c", "http://h/a@b", "http"},
        {"http://h#frag?x", "http://h", "http"},
        {"ftp://h/f", "ftp://h/f", "ftp"},
        {"127.0.0.1:80/x", "127.0.0.1:80/x", ""},
        {"no-scheme", "no-scheme", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::net::redactUrl(c.url), c.redacted) << c.url;
        EXPECT_EQ(rt::net::schemeOf(c.url), c.scheme) << c.url;
    }
}

}  // namespace
