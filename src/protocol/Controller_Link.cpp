#include "protocol/Controller_Link.h"

Controller_Link::Controller_Link() = default;
Controller_Link::~Controller_Link() = default;

void Controller_Link::Reset()
{
    // ==== the loader's, live values', status line's and identification's resets ====
    // ==== end ====
    // ==== the frames', script's, requests' and car file's resets ====
    // ==== end ====
}

Controller_Link& Current_Link()
{
    static Controller_Link link;
    return link;
}
