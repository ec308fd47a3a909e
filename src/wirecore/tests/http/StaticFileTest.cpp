// Static files: MIME types, conditional requests, the path transform and
// traversal attempts sent by curl --path-as-is.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "HttpTestSupport.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/CHTTPServer.h"
#include "wirecore/CIStaticFilePathTransform.h"
#include "wirecore/CWebStaticFileHandler.h"

using namespace httptest;
using ORLEX::Net::CWebStaticFileHandler;

namespace {

class StaticFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ORLEX::Net::CHTTPAuthentication::instance()->setAuthenticateType(ORLEX::Net::AUTH_NONE);
        ::mkdir((webRoot() + "/sub").c_str(), 0755);
        ::mkdir((tempDir() + "/outside").c_str(), 0755);
        writeFile(webRoot() + "/sub/page.htm", "sub page");
        writeFile(webRoot() + "/IMG.PNG", "png bytes");
        writeFile(webRoot() + "/style.css", "body{}");
        writeFile(tempDir() + "/secret.txt", "top secret");
        writeFile(tempDir() + "/outside/other.txt", "outside");
        ::symlink((tempDir() + "/secret.txt").c_str(), (webRoot() + "/leak.txt").c_str());
        ::symlink((webRoot() + "/style.css").c_str(), (webRoot() + "/alias.css").c_str());
        ::symlink((tempDir() + "/outside").c_str(), (webRoot() + "/outdir").c_str());
    }
};

TEST(MimeTable, ExtensionsLookedUpInLowerCase) {
    struct Row {
        const char* path;
        const char* type;
    } rows[] = {
        {"/a.html", "text/html"}, {"/a.HTM", "text/html"},
        {"/a.jpg", "image/jpeg"}, {"/a.Jpeg", "image/jpeg"},
        {"/a.txt", "text/plain"}, {"/a.css", "text/css"},
        {"/a.gif", "image/gif"},  {"/a.js", "application/x-javascript"},
        {"/a.PNG", "image/png"},  {"/a.ico", nullptr},
        {"/a.json", nullptr},     {"/noext", nullptr},
        {"/v1.2/file", nullptr},
    };
    for (const Row& r : rows) {
        const char* t = CWebStaticFileHandler::mimeType(r.path);
        if (r.type == nullptr) {
            EXPECT_EQ(t, nullptr) << r.path;
        } else {
            ASSERT_NE(t, nullptr) << r.path;
            EXPECT_STREQ(t, r.type) << r.path;
        }
    }
}

TEST_F(StaticFiles, ServesFilesWithTypesAndConditionalRequests) {
    Reply png = curl(base() + "/IMG.PNG");
    EXPECT_EQ(png.code, 200);
    EXPECT_EQ(png.body, "png bytes");
    EXPECT_EQ(header(png, "Content-Type"), "image/png");
    EXPECT_EQ(curl(base() + "/sub/page.htm").body, "sub page");
    Reply missing = curl(base() + "/gone.png");
    EXPECT_EQ(missing.code, 404);
    EXPECT_TRUE(missing.body.empty());

    Reply first = curl(base() + "/style.css");
    const std::string modified = header(first, "Last-Modified");
    ASSERT_FALSE(modified.empty());
    EXPECT_NE(modified.find(" GMT"), std::string::npos);
    Reply again = curl("-H 'If-Modified-Since: " + modified + "' " + base() + "/style.css");
    EXPECT_EQ(again.code, 304);
    EXPECT_TRUE(again.body.empty());
    // The test is an exact text comparison: any other date gets the file.
    Reply other =
        curl("-H 'If-Modified-Since: Sat, 01 Jan 2000 00:00:00 GMT' " + base() + "/style.css");
    EXPECT_EQ(other.code, 200);
    EXPECT_EQ(other.body, "body{}");
}

TEST_F(StaticFiles, TraversalAttemptsAreRefused) {
    const char* attempts[] = {
        "/../secret.txt",
        "/%2e%2e/secret.txt",
        "/sub/../../secret.txt",
        "/sub/..%2f..%2fsecret.txt",
        "/sub%2f..%2f..%2fsecret.txt",
        "/..%5csecret.txt",
        "/sub/%5c..%5c..%5csecret.txt",
        "/main.html%00.txt",
        "/./main.html",
        "/leak.txt",
        "/outdir/other.txt",
        "//etc/passwd.txt",
        "/sub/",
    };
    for (const char* path : attempts) {
        Reply r = curl("--path-as-is '" + base() + path + "'");
        EXPECT_TRUE(r.code == 404 || r.code == 400) << path << " -> " << r.code;
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << path;
        EXPECT_EQ(r.body.find("outside"), std::string::npos) << path;
    }
    // A link that stays inside the root is fine.
    EXPECT_EQ(curl(base() + "/alias.css").body, "body{}");
}

TEST(ResolveUnderRoot, CanonicalPathMustLieUnderRoot) {
    const std::string root = webRoot();
    EXPECT_NE(CWebStaticFileHandler::resolveUnderRoot(root, "/main.html"), "");
    EXPECT_EQ(CWebStaticFileHandler::resolveUnderRoot(root, "main.html"), "");
    EXPECT_EQ(CWebStaticFileHandler::resolveUnderRoot(root, "/"), "");
    EXPECT_EQ(CWebStaticFileHandler::resolveUnderRoot(root, std::string("/main.html\0x", 12)), "");
    // The root itself is compared in its canonical form.
    EXPECT_EQ(CWebStaticFileHandler::resolveUnderRoot(root + "/../webdoc", "/main.html"),
              CWebStaticFileHandler::resolveUnderRoot(root, "/main.html"));
    EXPECT_EQ(CWebStaticFileHandler::resolveUnderRoot("/no/such/root", "/main.html"), "");
}

class MapAll : public ORLEX::Net::CIStaticFilePathTransform {
public:
    bool transform(const std::string& request, std::string& file) override {
        if (request != "/mapped.txt") {
            return false;
        }
        file = tempDir() + "/outside/other.txt";
        return true;
    }
};

TEST_F(StaticFiles, PathTransformReplacesTheWebRoot) {
    MapAll map;
    ORLEX::Net::CHTTPServer::setPathTransform(&map);
    Reply mapped = curl(base() + "/mapped.txt");
    Reply plain = curl(base() + "/style.css");
    ORLEX::Net::CHTTPServer::setPathTransform(nullptr);
    EXPECT_EQ(mapped.body, "outside");
    EXPECT_EQ(plain.body, "body{}");
}

}  // namespace
