// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's identifiers at the game-services service: fifteen achievements and the one leaderboard. The
// local client's texts and step totals for them live in assets/services/game_services.json.
namespace bf {

// A holder of compile-time constants with no state, so no object of it is needed to use them.
class GameServiceIds {
 public:
  // Each achievement's value is "bf_ach_" followed by the part of its name after "achievement_",
  // so a mismatch between the two shows at a glance.
  static constexpr const char* achievement_hello_world = "bf_ach_hello_world";
  static constexpr const char* achievement_stack_overflow = "bf_ach_stack_overflow";
  static constexpr const char* achievement_err_404 = "bf_ach_err_404";
  static constexpr const char* achievement_hack_the_planet = "bf_ach_hack_the_planet";
  static constexpr const char* achievement_script_kiddie = "bf_ach_script_kiddie";
  static constexpr const char* achievement_debuglogerror = "bf_ach_debuglogerror";
  static constexpr const char* achievement_whats_a_firewall = "bf_ach_whats_a_firewall";
  static constexpr const char* achievement_brand_yourself = "bf_ach_brand_yourself";
  static constexpr const char* achievement_learn_the_truth = "bf_ach_learn_the_truth";
  static constexpr const char* achievement_leave_no_trace = "bf_ach_leave_no_trace";
  static constexpr const char* achievement_tell_the_world = "bf_ach_tell_the_world";
  static constexpr const char* achievement_cracking_the_code = "bf_ach_cracking_the_code";
  static constexpr const char* achievement_system_fighter = "bf_ach_system_fighter";
  static constexpr const char* achievement_master_class = "bf_ach_master_class";
  static constexpr const char* achievement_password_god = "bf_ach_password_god";
  // This value doesn't follow its constant's name as the achievements' values do.
  static constexpr const char* leaderboard_leaderboard = "bf_lb_total_points";
};

}  // namespace bf
