// Whether a profile exists: regular files in the current directory only, letter case ignored,
// the on-disk name handed back, and never a failure of the run.
#include "profiles/profile_lookup.h"

#include <gtest/gtest.h>

#include "failure/run_error.h"
#include "support/scoped_folder.h"

namespace {

struct LookupCase {
  const char* label;
  std::vector<const char*> files;    // made in the current folder ("sub/" is a subfolder)
  std::vector<const char*> folders;  // directories made in the current folder
  const char* name;
  const char* found;  // nullptr: the profile does not exist
  // Two names that differ in letter case only: two entries on a case-sensitive file system,
  // one and the same on others (Windows), where the case cannot be set up.
  bool twoSpellings = false;
};

// Whether the file system of the current folder tells names apart by letter case.
bool namesDifferByCase() {
  ScopedFolder::write("caseprobe", "");
  bool different = !std::filesystem::exists("CASEPROBE");
  std::filesystem::remove("caseprobe");
  return different;
}

TEST(ProfileLookup, FindsRegularFilesOfTheNameInAnyCase) {
  const LookupCase cases[] = {
      {"exact name", {"06DHW004.txt"}, {}, "06DHW004.txt", "06DHW004.txt"},
      {"lower case on disk", {"06dhw004.txt"}, {}, "06DHW004.txt", "06dhw004.txt"},
      {"upper-case extension", {"06DHW004.TXT"}, {}, "06DHW004.txt", "06DHW004.TXT"},
      {"exact preferred",
       {"06dhw004.txt", "06DHW004.txt"},
       {},
       "06DHW004.txt",
       "06DHW004.txt",
       true},
      {"missing", {"06DHW008.txt"}, {}, "06DHW004.txt", nullptr},
      {"directory of that name", {}, {"06DHW004.TXT"}, "06DHW004.txt", nullptr},
      {"directory in exact case, file in other",
       {"06dhw004.txt"},
       {"06DHW004.txt"},
       "06DHW004.txt",
       "06dhw004.txt",
       true},
      {"only in another folder", {"sub/06DHW004.txt"}, {}, "06DHW004.txt", nullptr},
  };
  for (const LookupCase& c : cases) {
    ScopedFolder folder;
    if (c.twoSpellings && !namesDifferByCase()) continue;
    std::filesystem::create_directory("sub");
    for (const char* name : c.folders) std::filesystem::create_directory(name);
    for (const char* name : c.files) ScopedFolder::write(name, "1\r\n");
    clearPendingFailure();
    FileNameText foundName("before");
    bool exists = profileExists(c.name, foundName);
    EXPECT_EQ(exists, c.found != nullptr) << c.label;
    EXPECT_EQ(foundName.view(), c.found != nullptr ? c.found : "before") << c.label;
    EXPECT_EQ(pendingFailure(), 0) << c.label;
  }
}

TEST(ProfileLookup, AReadOnlyProfileIsFound) {
  ScopedFolder folder;
  ScopedFolder::write("06DHW004.txt", "1\r\n");
  std::filesystem::permissions("06DHW004.txt", std::filesystem::perms::owner_read);
  FileNameText foundName;
  EXPECT_TRUE(profileExists("06DHW004.txt", foundName));
  EXPECT_EQ(foundName.view(), "06DHW004.txt");
}

}  // namespace
