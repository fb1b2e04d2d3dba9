#pragma once
// LoaderPriorityScope: while it lives, the background loader's worker runs at its lowest
// priority so that a large read on the main thread (the alpha-mask archives) is not slowed
// by it. The scope begins on construction and ends once: at End or on destruction,
// whichever comes first.

namespace graphics {

class LoaderPriorityScope {
public:
    LoaderPriorityScope();
    ~LoaderPriorityScope();
    LoaderPriorityScope(const LoaderPriorityScope&) = delete;
    LoaderPriorityScope& operator=(const LoaderPriorityScope&) = delete;

    void End();

private:
    bool m_armed = false;
};

}  // namespace graphics
