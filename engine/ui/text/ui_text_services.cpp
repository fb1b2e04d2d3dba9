/*
 * Keeps the installed services and the animation factory, one of each for the whole process. Both
 * start out empty, and a setter replaces the whole value.
 */
#include "engine/ui/text/ui_text_services.h"

#include <utility>

#include "engine/ui/text/ui_text_animation.h"

namespace ui {

namespace {

// Made on first use and never deleted, so that static destructors can still ask for it.
UITextServices& Services() {
    static UITextServices& services = *new UITextServices();
    return services;
}

UITextAnimationFactory& AnimationFactory() {
    static UITextAnimationFactory& factory = *new UITextAnimationFactory();
    return factory;
}

}  // namespace

void SetUITextServices(UITextServices services) { Services() = std::move(services); }
const UITextServices& GetUITextServices() { return Services(); }

void SetUITextAnimationFactory(UITextAnimationFactory factory) { AnimationFactory() = std::move(factory); }
const UITextAnimationFactory& GetUITextAnimationFactory() { return AnimationFactory(); }

}  // namespace ui
