// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A slider: a value in [minValue, maxValue], optionally whole numbers only, moved by dragging a pointer along
// it. A press on the slider puts the value where the pointer is along its direction and the value follows the
// pointer while the press is held. Selected, it takes the navigation keys along its direction as steps of a
// tenth of its range (one for whole numbers). Every change of the value (pointer, setValue, the scenario
// driver's "set") runs the value-changed bindings with the new value as their argument, once the slider has
// been created; setting it to the value it has runs nothing. Values outside the range are clamped;
// whole-number sliders round to the nearest.
//
// Read by the desktop backend: the slider's own rectangle is its track (the Image on its object, if any,
// draws it); fillRect() in fillColor shows the value; handleRect() in handleDrawColor() is the grip.
#include "platform/core/Event.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NamedEnum.h"
#include "platform/ui/Selectable.h"

namespace bf {

enum class SliderDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };
inline constexpr std::array<const char*, 4> kSliderDirectionNames{"leftToRight", "rightToLeft", "topToBottom",
                                                                  "bottomToTop"};

template <>
struct FieldCodec<SliderDirection> {
  static json save(SliderDirection v) { return saveEnumName(v, kSliderDirectionNames); }
  static Status load(const json& j, SliderDirection& v, const LoadContext&) {
    return loadEnumName(j, v, kSliderDirectionNames);
  }
};

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Color fillColor{0.2f, 0.9f, 0.4f, 1};
  Color handleColor{1, 1, 1, 1};
  EventList onValueChanged{ArgKind::Float};

  float value() const { return fit(value_); }
  void setValue(float v);
  void setValueWithoutNotify(float v) { value_ = fit(v); }
  // Where the value stands in the range, 0 to 1 (0 for an empty range).
  float normalizedValue() const;

  Rect fillRect() const;
  Rect handleRect() const;
  Color handleDrawColor() const { return tinted(handleColor, tint()); }

  void onCreate() override;
  static void describe(Describe<Slider>& d);

 protected:
  void pointerDown(Vec2 at) override { pointerDrag(at); }
  void pointerDrag(Vec2 at) override;
  bool navigate(Vec2 direction) override;

 private:
  float fit(float v) const;
  float value_ = 0.0f;
  bool created_ = false;
};

}  // namespace bf
