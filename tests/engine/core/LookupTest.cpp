// The two forms of component look-up: raw pointers that test for presence, and checked Refs
// whose misses are reported like any missing link, naming the object searched and the type.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/World.h"

using namespace engine;

namespace lookuptest {

// It lives in a named namespace because the expected messages spell the type out as
// lookuptest.Marker.
class Marker : public Behaviour {};

// Runs a look-up from its Start and uses what it got.
class Seeker : public Behaviour {
  public:
    // Must be set before the tick that runs Start, which calls it without a check.
    std::function<Ref<Marker>(Seeker&)> find;
    Ref<Marker> stored;
    bool reached = false;
    void Start() {
        // The result goes into the field before it is used, and the expected report names that
        // field. On a miss the next line throws, so reached stays false.
        stored = find(*this);
        stored->SetEnabled(false);
        reached = true;
    }
    // Describes the field under the name that the report is expected to quote.
    static void Describe(ClassBuilder<Seeker>& c) { c.field("stored", &Seeker::stored); }
};

}  // namespace lookuptest

using lookuptest::Marker;
using lookuptest::Seeker;

namespace {

enum class Form { Self, Children, Parent };
enum class Place { Self, Child, Parent, Nowhere };

// One look-up form against one position of the marker. A case with found false also gives the
// words that must follow the path, such as " or below it" for a search through the children; they
// are empty when only the object itself is searched.
struct LookupCase {
    Form form;
    Place place;
    bool found;
    const char* where;  // the miss's wording after the object's path
};

// Root / Mid / Leaf; the seeker sits on Mid.
class CheckedLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(CheckedLookup, FindsOrReportsTheObjectAndTheType) {
    const LookupCase& k = GetParam();
    test::TestWorld w;
    auto& root = w.Create("Root");
    auto& mid = w.Create("Mid");
    auto& leaf = w.Create("Leaf");
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    // Nowhere leaves the host null, so no marker exists in that world at all.
    GameObject* host = k.place == Place::Self     ? &mid
                       : k.place == Place::Child  ? &leaf
                       : k.place == Place::Parent ? &root
                                                  : nullptr;
    Marker* marker = host ? &host->Add<Marker>() : nullptr;
    auto& seeker = mid.Add<Seeker>();
    seeker.find = [form = k.form](Seeker& s) {
        return form == Form::Self       ? s.GetComponentRef<Marker>()
               : form == Form::Children ? s.GetComponentInChildrenRef<Marker>()
                                        : s.GetComponentInParentRef<Marker>();
    };
    // Start runs inside this tick. A miss does not escape from Tick as an exception; it shows up
    // in the log, which is checked below.
    w.Tick();

    EXPECT_EQ(seeker.reached, k.found);
    if (k.found) {
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(seeker.stored.get(), marker);
        EXPECT_FALSE(marker->enabled());
        EXPECT_FALSE(w.log().Contains("MissingReference"));
    } else {
        EXPECT_FALSE(seeker.stored);
        EXPECT_TRUE(w.log().Contains(
            "MissingReference: no lookuptest.Marker component on "
            "'Root/Mid'" +
            std::string(k.where) + " for the field 'stored' in Start of lookuptest.Seeker"))
            << test::LogText(w.log());
        // The marker exists but lies outside the search, as with Self when it sits on Leaf. It
        // must be untouched, so the miss did not quietly return it.
        if (marker) {
            EXPECT_TRUE(marker->enabled());
        }
    }
}

// Both wider forms also accept a marker on the searched object itself, but neither looks in the
// opposite direction: Children misses one on Root and Parent misses one on Leaf.
INSTANTIATE_TEST_SUITE_P(
    Forms, CheckedLookup,
    ::testing::Values(LookupCase{Form::Self, Place::Self, true, ""},
                      LookupCase{Form::Self, Place::Child, false, ""},
                      LookupCase{Form::Self, Place::Nowhere, false, ""},
                      LookupCase{Form::Children, Place::Self, true, ""},
                      LookupCase{Form::Children, Place::Child, true, ""},
                      LookupCase{Form::Children, Place::Parent, false, " or below it"},
                      LookupCase{Form::Parent, Place::Self, true, ""},
                      LookupCase{Form::Parent, Place::Parent, true, ""},
                      LookupCase{Form::Parent, Place::Child, false, " or above it"}));

TEST(Lookup, RawFormsTestForPresence) {
    test::TestWorld w;
    auto& root = w.Create("Root");
    auto& leaf = w.Create("Leaf");
    leaf.transform().SetParent(&root.transform());
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), nullptr);
    auto& m = root.Add<Marker>();
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m);
    EXPECT_EQ(leaf.GetComponent<Marker>(), nullptr);
    // This makes both objects inactive in the hierarchy. The plain search then passes over the
    // marker, and the true argument brings it back.
    root.SetActive(false);
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(true), &m);
}

TEST(Lookup, MissKeepsItsDescriptionThroughConversionAndThrowsOnUse) {
    test::TestWorld w;
    auto& go = w.Create("Lone");
    // The look-up returns a Ref<Marker>; storing it as Ref<Behaviour> must carry the description
    // along, or the message checked below would be lost.
    Ref<Behaviour> missing = go.GetComponentRef<Marker>();
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.get(), nullptr);
    try {
        // The throw comes from the arrow operator, before SetEnabled could run on a null pointer.
        // FAIL is reached only if nothing was thrown.
        missing->SetEnabled(false);
        FAIL() << "a missed look-up was used without a report";
    } catch (const MissingReference& e) {
        EXPECT_EQ(e.lookup(), "no lookuptest.Marker component on 'Lone'");
    }
    // A plain null Ref still reads as never set.
    Ref<Marker> plain;
    // The same exception type is thrown, and an empty lookup() is what tells a link never set from
    // a search that found nothing.
    try {
        plain->SetEnabled(false);
        FAIL() << "a null Ref was used without a report";
    } catch (const MissingReference& e) {
        EXPECT_TRUE(e.lookup().empty());
    }
}

}  // namespace
