// `figtool show`: every field of a design file, and damaged files named by
// the byte where they stop making sense.
#include "figtool.h"

#include "model/design_file.h"
#include "model/dress.h"
#include "model_fixture.h"

#include <string>

namespace {

// Both tests start from the file SaveDemo writes: one checks the report of the whole file, the
// other cuts or changes its bytes at known offsets. The catalogue is freed before the path is
// returned, so part names such as ribbon have to come from the file.
class FigtoolShow : public figtest::ModelTest {
  protected:
    // A design saved with the test catalogue, then shown without one, as
    // figtool runs.
    std::string SaveDemo() {
        CharacterRecord *r = Character_New("C:\\out");
        // A new record already has one dress. It is changed in place, so the dress count stays 1,
        // which the damage test relies on.
        DressRecord *d = static_cast<DressRecord *>(PtrArray_Get(r->dresses, 0));
        AccessoryRecord *a = Accessory_New();
        // Index 1 of the test catalogue's accessories, shown later as ribbon. The negative y below
        // checks that the sign survives.
        a->accessory = 1;
        a->position = 3;
        a->x = 10;
        a->y = -4;
        PtrArray_Append(d->accessorySet->records, a);
        d->output = 2;
        // Only the front hair changes: it shows as short while the back hair stays long, so a
        // mix-up of the two fields would be seen.
        r->hair = 1;
        std::string path = Path("d.tav");
        // Written while the catalogue is still loaded; Catalogue_Free must stay below this.
        EXPECT_EQ(Design_WriteFile(r, path.c_str()), 1);
        Character_FreeDresses(r);
        Character_Free(r);
        Catalogue_Free();
        return path;
    }
};

TEST_F(FigtoolShow, EveryFieldAsTextAndJson) {
    std::string path = SaveDemo();
    std::string out, err;
    ASSERT_EQ(Figtool_Show(path.c_str(), false, out, err), 0) << err;
    // Each entry ends with its line feed, so a longer value does not match: x 10 is not found in x
    // 100. The lines are searched one by one, so their order is not checked.
    for (const char *line : {"magic\tTAV\n",
                             "version\t100\n",
                             "name\tNEW\n",
                             "outputFolder\tC:\\out\n",
                             "useChosenFolder\t1\n",
                             "brow\tmayu\n",
                             "browColor\t0,128,255\n",
                             "eye\tme\n",
                             "mouth\tkuchi\n",
                             "hair\tshort\n",
                             "backHair\tlong\n",
                             "separateBackHair\t0\n",
                             "defaultHairColor\t1\n",
                             "expression\tsumashi\n",
                             "dressCount\t1\n",
                             "dress 0\n",
                             "  name\tﾃﾞﾌｫﾙﾄ\n",
                             "  folder\tdefault\n",
                             "  dress\tseifuku\n",
                             "  color\t10,20,30\n",
                             "  selected\t0\n",
                             "  accessoryCount\t1\n",
                             "    accessory\tribbon\n",
                             "    position\t3\n",
                             "    x\t10\n",
                             "    y\t-4\n",
                             "  output\t2\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "in\n" << out;
    EXPECT_EQ(err, "");
    // Emptied so that the text form cannot satisfy the checks of the JSON form.
    out.clear();
    ASSERT_EQ(Figtool_Show(path.c_str(), true, out, err), 0);
    EXPECT_NE(out.find("\"hair\": \"short\", \"hairColor\": [0, 128, 255]"), std::string::npos) << out;
    EXPECT_NE(out.find("\"accessories\": [{\"accessory\": \"ribbon\", \"position\": 3, \"x\": 10, \"y\": -4"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.back(), '\n');
}

TEST_F(FigtoolShow, DamagedFilesNameTheirOffset) {
    std::string bytes = Slurp(SaveDemo());
    struct Case {
        const char *what;
        std::string bytes;
        const char *report;
    };
    // The magic takes bytes 0 to 3, the version 4 to 7, and the name starts at 8. Five bytes thus
    // end inside the version, and 14 bytes end six into the name. The report gives the start of
    // the broken field, not the place of the cut: the file cut at 14 is damaged at byte 8.
    const Case cases[] = {
        {"header cut", bytes.substr(0, 5), "damaged at byte 0: header cut short"},
        {"newer version", bytes.substr(0, 4) + figtest::Bytes().Int(101).s + bytes.substr(8),
         "damaged at byte 0"},
        {"cut in the name", bytes.substr(0, 14), "damaged at byte 8: name"},
        {"dress count too large", bytes.substr(0, 108) + figtest::Bytes().Int(5).s + bytes.substr(112),
         "damaged at byte 108: dress count"},
    };
    // Guards the offset used above: if the layout moved, the value 5 would land in another field
    // and the last case would test something else.
    ASSERT_EQ(bytes.substr(108, 4), figtest::Bytes().Int(1).s);  // the dress count of this design
    for (const Case &c : cases) {
        std::string out, err;
        // Damage gives status 1 and leaves the normal output empty; a file that is not there,
        // below, gives 2.
        EXPECT_EQ(Figtool_Show(Write("bad.tav", c.bytes).c_str(), false, out, err), 1) << c.what;
        EXPECT_NE(err.find(c.report), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(out, "") << c.what;
    }
    std::string out, err;
    EXPECT_EQ(Figtool_Show(Path("none.tav").c_str(), false, out, err), 2);
    // Bytes after the last dress are shown as a note; the designer reads such a file.
    EXPECT_EQ(Figtool_Show(Write("extra.tav", bytes + "xyz").c_str(), false, out, err), 0);
    // Offsets count from 0, so the first extra byte stands at the old length of the file.
    EXPECT_NE(err.find("3 bytes after the last dress, from byte " + std::to_string(bytes.size())),
              std::string::npos)
        << err;
}

}  // namespace
