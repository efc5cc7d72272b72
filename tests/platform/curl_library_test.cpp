#include "platform/net/curl_library.h"

#include <gtest/gtest.h>

namespace zv::platform {
namespace {

TEST(CurlLibraryTest, OpensEveryFunctionTheClientCalls) {
  const CurlLibrary& curl = CurlLibrary::Get();
  ASSERT_TRUE(curl.loaded) << curl.error;
  EXPECT_TRUE(curl.error.empty());
  EXPECT_EQ(&curl, &CurlLibrary::Get());
  // Each pointer is really libcurl's: a handle made through them works.
  CURL* easy = curl.easy_init();
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(curl.easy_setopt(easy, CURLOPT_URL, "http://127.0.0.1/"), CURLE_OK);
  EXPECT_STREQ(curl.easy_strerror(CURLE_OK), "No error");
  curl.easy_cleanup(easy);
}

TEST(CurlLibraryTest, AMissingLibraryOrFunctionIsAnErrorNotACrash) {
  const CurlLibrary missing = CurlLibrary::Load("libzorvane-no-such-library.so.1");
  EXPECT_FALSE(missing.loaded);
  EXPECT_NE(missing.error.find("cannot open libzorvane-no-such-library.so.1"), std::string::npos)
      << missing.error;
  EXPECT_EQ(missing.easy_init, nullptr);

  // A real library that is not libcurl: it opens, but lacks curl's functions.
  const CurlLibrary other = CurlLibrary::Load("libm.so.6");
  EXPECT_FALSE(other.loaded);
  EXPECT_NE(other.error.find("has no curl_global_init"), std::string::npos) << other.error;
  EXPECT_EQ(other.multi_cleanup, nullptr);
}

}  // namespace
}  // namespace zv::platform
