#pragma once
// The dryer's door, the twin of the washing machine's door: the same frames, tap areas and sounds,
// but its marked frames call the dryer it belongs to (frame 2 `handFun`, frames 4, 9, 14 `butFun`,
// frames 6, 11, 16 `clothgiven1`), and the loads it offers on frames 6, 11 and 16 are the dry ones.
#include "levels/level3/ghhvht_455.h"

namespace levels::dryclothh {

class dryclothh;

class ghhvht_682 : public level3::ghhvht_455 {
protected:
    void opened() override;
    void shutOverLoad() override;
    void loadOffered() override;

private:
    // The dryer this door is a direct child of, while its host level runs.
    dryclothh* dryer(const std::string& what);
};

}  // namespace levels::dryclothh
