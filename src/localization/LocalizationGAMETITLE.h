/*
 * Gives each translatable text of the game a named constant, and offers one shared object that
 * turns those names into text in the current language. A caller takes the object from instance()
 * and passes one of its constants to locText, which looks the text up, applies the case rule, fits
 * the result into the field and remembers the field. A later switch of language looks the
 * remembered keys up again for the fields still alive, so a screen set this way needs no redraw
 * code of its own. The current language and the redraw lists belong to the object, while the
 * stored choice is common to all objects.
 */
#pragma once
// The game's string table: its keys (each constant's value is its own name), its 27 languages with
// their data files "LocalizationGAMETITLE_<file code>" and the English reserve.
#include <memory>
#include <string>
#include <vector>

#include "localization/Localization.h"

namespace localization {

// Two objects of this class do not redraw each other's fields: a switch made on one walks only the
// lists of that one, and the other learns of the choice only when it reads the store again. Set a
// field through the object whose switches it has to follow. The const members also rule out
// assigning one table to another.
class LocalizationGAMETITLE : public Localization {
public:
    // Registers the 27 languages, chooses one (writing the store "localization") and sets the
    // English reserve. The shell makes its own object this way; everything else uses instance().
    LocalizationGAMETITLE();
    // The redraw lists hold weak pointers, so destroying a table neither frees nor clears the
    // fields set through it. They keep the last text they were given, but this table no longer
    // updates them at a switch of language.
    ~LocalizationGAMETITLE() override;

    // The singleton, made on first use.
    static std::shared_ptr<LocalizationGAMETITLE> instance();
    // Makes the object when there is none yet, just as instance() does, so even reading a key
    // through it can load the tables. A reference to a key taken this way is good only while the
    // object lives; copy the string if it has to outlast resetInstance(). locText makes its own
    // copy of the key.
    static std::shared_ptr<LocalizationGAMETITLE> INS() { return instance(); }
    // Forgets the singleton (a new start of the game makes it afresh).
    static void resetInstance();

    // Every key in declaration order.
    static const std::vector<std::string>& keys();

    // The keys are members of each object, not statics, so an object is needed to name one. They
    // are initialised after the base classes and before this class's constructor body, so a base
    // constructor must not read them. The string is what the lookup receives: renaming the member
    // alone changes no text, while changing the string asks for another entry.
    const std::string IDS_TR_GAMENAME{"IDS_TR_GAMENAME"};
    const std::string IDS_TR_BONUS{"IDS_TR_BONUS"};
    // When the lookup gives nothing or an empty text, locText shows the key between marks, here
    // "!!!IDS_TR_PLAY!!!". The case rule is applied after that, so with CASE_LOW the field reads
    // "!!!ids_tr_play!!!".
    const std::string IDS_TR_PLAY{"IDS_TR_PLAY"};
    const std::string IDS_TR_MORE_GAMES{"IDS_TR_MORE_GAMES"};
    const std::string IDS_TR_NEXT{"IDS_TR_NEXT"};
    const std::string IDS_TR_SKIP{"IDS_TR_SKIP"};
    const std::string IDS_TR_PLAY_MORE{"IDS_TR_PLAY_MORE"};
    const std::string IDS_TR_SHOW{"IDS_TR_SHOW"};
    const std::string IDS_TR_RESET{"IDS_TR_RESET"};
    const std::string IDS_TR_REPLAY{"IDS_TR_REPLAY"};
    const std::string IDS_TR_PRINT{"IDS_TR_PRINT"};
    const std::string IDS_TR_SAVE{"IDS_TR_SAVE"};
    const std::string IDS_TR_MORE_GIRL_GAMES{"IDS_TR_MORE_GIRL_GAMES"};
    const std::string IDS_TR_HELP{"IDS_TR_HELP"};
    const std::string IDS_TR_MENU{"IDS_TR_MENU"};
    const std::string IDS_TR_START{"IDS_TR_START"};
    const std::string IDS_TR_TIME{"IDS_TR_TIME"};
    const std::string IDS_TR_SCORE{"IDS_TR_SCORE"};
    const std::string IDS_TR_HINT{"IDS_TR_HINT"};
    const std::string IDS_TR_HINTS{"IDS_TR_HINTS"};
    const std::string IDS_TR_COOKING_GAMES{"IDS_TR_COOKING_GAMES"};
    const std::string IDS_TR_DRESS_UP_GAMES{"IDS_TR_DRESS_UP_GAMES"};
    const std::string IDS_TR_TIMES_UP{"IDS_TR_TIMES_UP"};
    const std::string IDS_TR_WELL_DONE{"IDS_TR_WELL_DONE"};
    const std::string IDS_TR_BACK{"IDS_TR_BACK"};
    const std::string IDS_TR_TRY_AGAIN{"IDS_TR_TRY_AGAIN"};
    // A field cannot be toggled between this key and IDS_TR_OFF by calling locText twice. With the
    // default setY the first call stores its key, and the second finds that entry and renders the
    // stored key again. Use one field for each state.
    const std::string IDS_TR_ON{"IDS_TR_ON"};
    const std::string IDS_TR_OFF{"IDS_TR_OFF"};
    const std::string IDS_TR_DONE{"IDS_TR_DONE"};
    const std::string IDS_TR_PLAY_AGAIN{"IDS_TR_PLAY_AGAIN"};
    const std::string IDS_TR_HAPPINESS_BAR{"IDS_TR_HAPPINESS_BAR"};
    const std::string IDS_TR_RANDOM{"IDS_TR_RANDOM"};
    const std::string IDS_TR_RATE_US{"IDS_TR_RATE_US"};
    const std::string IDS_TR_RATE_AND_COMMENT{"IDS_TR_RATE_AND_COMMENT"};
    const std::string IDS_TR_RATE_NOW{"IDS_TR_RATE_NOW"};
    const std::string IDS_TR_NOT_NOW{"IDS_TR_NOT_NOW"};
    const std::string IDS_TR_DO_NOT_ASK_AGAIN{"IDS_TR_DO_NOT_ASK_AGAIN"};
    const std::string IDS_TR_WALLPAPER_SUCCESS{"IDS_TR_WALLPAPER_SUCCESS"};
    const std::string IDS_TR_WALLPAPER_SAVED{"IDS_TR_WALLPAPER_SAVED"};
    const std::string IDS_TR_LOADING{"IDS_TR_LOADING"};
    const std::string IDS_TR_PLEASE_WAIT{"IDS_TR_PLEASE_WAIT"};
    const std::string IDS_TR_EXIT_THE_GAME{"IDS_TR_EXIT_THE_GAME"};
    const std::string IDS_TR_YES{"IDS_TR_YES"};
    const std::string IDS_TR_NO{"IDS_TR_NO"};
    const std::string IDS_TR_RESUME_THE_GAME{"IDS_TR_RESUME_THE_GAME"};
    const std::string IDS_TR_LEAVE_THE_GAME{"IDS_TR_LEAVE_THE_GAME"};
    const std::string IDS_TR_TAP_HERE_TO_RESUME{"IDS_TR_TAP_HERE_TO_RESUME"};
    const std::string IDS_TR_TAP{"IDS_TR_TAP"};
    // locText renders the looked-up text alone. To show a word joined with a number, build the
    // string and pass it to writeInArea; a switch of language then only re-fits that string, so
    // the caller has to build it again in the new language.
    const std::string IDS_TR_LEVEL{"IDS_TR_LEVEL"};
    const std::string IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME{"IDS_TR_RATE_DO_YOU_LIKE_THIS_GAME"};
    const std::string IDS_TR_RATE_SORRY_TEXT{"IDS_TR_RATE_SORRY_TEXT"};
    const std::string IDS_TR_RATE_LEAVE_YOUR_MESSAGE{"IDS_TR_RATE_LEAVE_YOUR_MESSAGE"};
    const std::string IDS_TR_CANCEL{"IDS_TR_CANCEL"};
    const std::string IDS_TR_SEND{"IDS_TR_SEND"};
    const std::string IDS_TR_THANK_YOU{"IDS_TR_THANK_YOU"};
    const std::string IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME{"IDS_TR_RATE_US_IF_YOU_LIKE_THIS_GAME"};
    const std::string IDS_TR_RATE_SEND_COMMENT{"IDS_TR_RATE_SEND_COMMENT"};
    const std::string IDS_TR_RATE_TYPE_YOUR_MESSAGE{"IDS_TR_RATE_TYPE_YOUR_MESSAGE"};
    const std::string IDS_TR_HISTORY{"IDS_TR_HISTORY"};
    const std::string IDS_TR_LOAD{"IDS_TR_LOAD"};
    const std::string IDS_TR_WALLPAPER{"IDS_TR_WALLPAPER"};
    const std::string IDS_TR_PHOTO_ALBUM{"IDS_TR_PHOTO_ALBUM"};
    const std::string IDS_TR_OK{"IDS_TR_OK"};
    const std::string IDS_TR_CLOSE{"IDS_TR_CLOSE"};
    // The declaration order here is easy, hard, medium, so a position in the list must not be used
    // as a degree of difficulty.
    const std::string IDS_TR_EASY{"IDS_TR_EASY"};
    const std::string IDS_TR_HARD{"IDS_TR_HARD"};
    const std::string IDS_TR_MEDIUM{"IDS_TR_MEDIUM"};
    const std::string IDS_TR_CHOOSE_A_SLOT{"IDS_TR_CHOOSE_A_SLOT"};
    const std::string IDS_TR_CONTINUE{"IDS_TR_CONTINUE"};
    const std::string IDS_TR_STORE{"IDS_TR_STORE"};
    const std::string IDS_TR_MARKET{"IDS_TR_MARKET"};
    const std::string IDS_TR_CHOOSE_AN_IMAGE{"IDS_TR_CHOOSE_AN_IMAGE"};
    const std::string IDS_TR_BACKGROUND{"IDS_TR_BACKGROUND"};
    const std::string IDS_TR_FANTASTIC{"IDS_TR_FANTASTIC"};
    const std::string IDS_TR_FABULOUS{"IDS_TR_FABULOUS"};
    const std::string IDS_TR_GREAT_JOB{"IDS_TR_GREAT_JOB"};
    const std::string IDS_TR_VERY_GOOD{"IDS_TR_VERY_GOOD"};
    const std::string IDS_TR_NICE{"IDS_TR_NICE"};
    const std::string IDS_TR_AMAZING{"IDS_TR_AMAZING"};
    const std::string IDS_TR_AWESOME{"IDS_TR_AWESOME"};
    const std::string IDS_TR_EXCELLENT{"IDS_TR_EXCELLENT"};
    const std::string IDS_TR_GREAT_WORK{"IDS_TR_GREAT_WORK"};
    const std::string IDS_TR_VERY_NICE{"IDS_TR_VERY_NICE"};
    const std::string IDS_TR_OVERWRITE{"IDS_TR_OVERWRITE"};
    const std::string IDS_TR_BEST_SCORE{"IDS_TR_BEST_SCORE"};
    const std::string IDS_TR_WORLD_RANKING{"IDS_TR_WORLD_RANKING"};
    const std::string IDS_TR_RANK{"IDS_TR_RANK"};
    const std::string IDS_TR_NEWBIE{"IDS_TR_NEWBIE"};
    const std::string IDS_TR_ROCKY{"IDS_TR_ROCKY"};
    const std::string IDS_TR_VETERAN{"IDS_TR_VETERAN"};
    const std::string IDS_TR_MASTER{"IDS_TR_MASTER"};
    const std::string IDS_TR_GOD{"IDS_TR_GOD"};
    const std::string IDS_TR_SUPER_GOD{"IDS_TR_SUPER_GOD"};
    const std::string IDS_TR_AVAILABLE_MINIGAMES{"IDS_TR_AVAILABLE_MINIGAMES"};
    const std::string IDS_TR_CONGRATULATIONS{"IDS_TR_CONGRATULATIONS"};
    const std::string IDS_TR_GAME_OVER{"IDS_TR_GAME_OVER"};
    const std::string IDS_TR_TRASH{"IDS_TR_TRASH"};
    const std::string IDS_TR_PAUSE{"IDS_TR_PAUSE"};
    const std::string IDS_TR_GOAL{"IDS_TR_GOAL"};
    const std::string IDS_TR_TARGET{"IDS_TR_TARGET"};
    const std::string IDS_TR_CHOOSE_MODE{"IDS_TR_CHOOSE_MODE"};
    const std::string IDS_TR_CHOOSE_LEVEL{"IDS_TR_CHOOSE_LEVEL"};
    const std::string IDS_TR_CHOOSE_RECIPE{"IDS_TR_CHOOSE_RECIPE"};
    const std::string IDS_TR_TAP_TO_EAT{"IDS_TR_TAP_TO_EAT"};
    // The numbers in this series run from 1 to 16 without zero padding, so a key can be built at
    // run time: "IDS_TR_HEARTHWICK_" + std::to_string(3) equals the value of the third one. Sorted
    // as strings, the one ending in 10 comes before the one ending in 2.
    const std::string IDS_TR_HEARTHWICK_1{"IDS_TR_HEARTHWICK_1"};
    const std::string IDS_TR_HEARTHWICK_2{"IDS_TR_HEARTHWICK_2"};
    const std::string IDS_TR_HEARTHWICK_3{"IDS_TR_HEARTHWICK_3"};
    const std::string IDS_TR_HEARTHWICK_4{"IDS_TR_HEARTHWICK_4"};
    const std::string IDS_TR_HEARTHWICK_5{"IDS_TR_HEARTHWICK_5"};
    const std::string IDS_TR_HEARTHWICK_6{"IDS_TR_HEARTHWICK_6"};
    const std::string IDS_TR_HEARTHWICK_7{"IDS_TR_HEARTHWICK_7"};
    const std::string IDS_TR_HEARTHWICK_8{"IDS_TR_HEARTHWICK_8"};
    const std::string IDS_TR_HEARTHWICK_9{"IDS_TR_HEARTHWICK_9"};
    const std::string IDS_TR_HEARTHWICK_10{"IDS_TR_HEARTHWICK_10"};
    const std::string IDS_TR_HEARTHWICK_11{"IDS_TR_HEARTHWICK_11"};
    const std::string IDS_TR_HEARTHWICK_12{"IDS_TR_HEARTHWICK_12"};
    const std::string IDS_TR_HEARTHWICK_13{"IDS_TR_HEARTHWICK_13"};
    const std::string IDS_TR_HEARTHWICK_14{"IDS_TR_HEARTHWICK_14"};
    const std::string IDS_TR_HEARTHWICK_15{"IDS_TR_HEARTHWICK_15"};
    const std::string IDS_TR_HEARTHWICK_16{"IDS_TR_HEARTHWICK_16"};
    const std::string IDS_TR_ARCADE_MODE{"IDS_TR_ARCADE_MODE"};
    const std::string IDS_TR_STEP{"IDS_TR_STEP"};
    const std::string IDS_TR_BUY{"IDS_TR_BUY"};
    const std::string IDS_TR_TOTAL_EARNINGS{"IDS_TR_TOTAL_EARNINGS"};
    const std::string IDS_TR_COINS{"IDS_TR_COINS"};
    const std::string IDS_TR_SECONDS{"IDS_TR_SECONDS"};
    const std::string IDS_TR_EARNINGS{"IDS_TR_EARNINGS"};
    const std::string IDS_TR_BUY_TIME{"IDS_TR_BUY_TIME"};
    const std::string IDS_TR_DAY{"IDS_TR_DAY"};
    const std::string IDS_TR_NEW_ITEM{"IDS_TR_NEW_ITEM"};
    const std::string IDS_TR_ARE_YOU_SURE{"IDS_TR_ARE_YOU_SURE"};
    const std::string IDS_TR_GOAL_OF_THE_DAY{"IDS_TR_GOAL_OF_THE_DAY"};
    const std::string IDS_TR_INSTRUCTIONS{"IDS_TR_INSTRUCTIONS"};
    const std::string IDS_TR_WRONG{"IDS_TR_WRONG"};
    const std::string IDS_TR_COMPLETED{"IDS_TR_COMPLETED"};
    const std::string IDS_TR_COOKING{"IDS_TR_COOKING"};
    const std::string IDS_TR_FACTORY{"IDS_TR_FACTORY"};
    const std::string IDS_TR_DECORATING{"IDS_TR_DECORATING"};
    const std::string IDS_TR_SHOP{"IDS_TR_SHOP"};
    const std::string IDS_TR_FREE{"IDS_TR_FREE"};
    const std::string IDS_TR_ARCADE{"IDS_TR_ARCADE"};
    const std::string IDS_TR_STATS{"IDS_TR_STATS"};
    const std::string IDS_TR_INSTALL{"IDS_TR_INSTALL"};
    const std::string IDS_TR_PLAY_MODE{"IDS_TR_PLAY_MODE"};
    const std::string IDS_TR_PARTY_MODE{"IDS_TR_PARTY_MODE"};
    const std::string IDS_TR_LEADERBOARD{"IDS_TR_LEADERBOARD"};
    const std::string IDS_TR_FAILED{"IDS_TR_FAILED"};
    const std::string IDS_TR_BEST_TIME{"IDS_TR_BEST_TIME"};
    const std::string IDS_TR_CURRENT_TIME{"IDS_TR_CURRENT_TIME"};
    const std::string IDS_TR_NEXT_LEVEL{"IDS_TR_NEXT_LEVEL"};
    const std::string IDS_TR_SAVED_SUCCESSFULLY{"IDS_TR_SAVED_SUCCESSFULLY"};
    const std::string IDS_TR_WALLPAPER_SUCESSFULLY_SET{"IDS_TR_WALLPAPER_SUCESSFULLY_SET"};
    // For a long phrase pass the line limit in the first locText call, as later calls reuse the
    // remembered one. It is held between 1 and 999, and a break forced where there is no space
    // adds 1000 to the count: one such break gives 1 + 1 + 1000 = 1002 lines, which no limit
    // allows, so a smaller size is tried instead.
    const std::string IDS_TR_NOT_ENOUGH_FREE_SPACE_ON_DISK{"IDS_TR_NOT_ENOUGH_FREE_SPACE_ON_DISK"};
    const std::string IDS_TR_COMING_SOON{"IDS_TR_COMING_SOON"};
    const std::string IDS_TR_NEW_RECORD{"IDS_TR_NEW_RECORD"};
    const std::string IDS_TR_GIVE_UP{"IDS_TR_GIVE_UP"};
    const std::string IDS_TR_MOVES{"IDS_TR_MOVES"};
    const std::string IDS_TR_BEST{"IDS_TR_BEST"};
    // keys() is static and cannot gather these members by itself, so a key added here has to be
    // added there too, at the same place in the order. There are 159 keys, which puts this one at
    // index 158.
    const std::string IDS_TR_NEW{"IDS_TR_NEW"};

private:
    // Returns the shared pointer by reference so that the holder itself can be filled or emptied.
    // With a copy, a reset would drop only the copy and the old object would stay in use.
    static std::shared_ptr<LocalizationGAMETITLE>& _INS();
};

}  // namespace localization
