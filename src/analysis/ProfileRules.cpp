/*
 * Holds the profile rule table and runs it. AnalyserProfil starts from blank findings, applies
 * every rule whose condition holds in table order, and then marks a category as alerting when its
 * finding text is not empty. Each rule carries one optional output per finding category. A Replace
 * output overwrites that category's finding and action, an Append output adds to them, and an
 * absent output leaves whatever earlier rules wrote. Because later rules overwrite earlier ones,
 * the order of kRules decides the result whenever several rules hold.
 */
#include "ProfileRules.h"

namespace {

using Mode = RuleOutput::Mode;

constexpr RuleOutput Set(std::string_view finding, std::string_view action)
{
    return {Mode::Replace, finding, action};
}
// Replacing both texts with empty strings switches that category's alert off, unless a later rule
// writes it again.
constexpr RuleOutput Cleared = {Mode::Replace, "", ""};

// The comparisons the conditions are made of; each is made on the value exactly.
constexpr MarkerComparison Compared(MarkerKind marker, Comparison comparison, long double threshold)
{
    return {marker, comparison, threshold};
}
// These named comparisons are shared between rules, so changing one threshold constant here
// changes every rule that lists it.
constexpr MarkerComparison kLowDenominator = Compared(MarkerKind::triplo, Comparison::Below, kRuleRiskDenominator);
constexpr MarkerComparison kAfpAtLeastVeryHigh = Compared(MarkerKind::afp, Comparison::AtLeast, kRuleVeryHighMoM);
constexpr MarkerComparison kAfpAtMostVeryHigh = Compared(MarkerKind::afp, Comparison::AtMost, kRuleVeryHighMoM);
constexpr MarkerComparison kAfpAtLeastLow = Compared(MarkerKind::afp, Comparison::AtLeast, kRuleLowMoM);
constexpr MarkerComparison kAfpAtMostLow = Compared(MarkerKind::afp, Comparison::AtMost, kRuleLowMoM);
constexpr MarkerComparison kHcgAtLeastVeryHigh = Compared(MarkerKind::hcg, Comparison::AtLeast, kRuleVeryHighMoM);
constexpr MarkerComparison kHcgAtLeastHigh = Compared(MarkerKind::hcg, Comparison::AtLeast, kRuleHighMoM);
constexpr MarkerComparison kHcgAtMostHigh = Compared(MarkerKind::hcg, Comparison::AtMost, kRuleHighMoM);
constexpr MarkerComparison kHcgAtLeastLow = Compared(MarkerKind::hcg, Comparison::AtLeast, kRuleLowMoM);
constexpr MarkerComparison kHcgAtMostLow = Compared(MarkerKind::hcg, Comparison::AtMost, kRuleLowMoM);
constexpr MarkerComparison kHcgAtMostVeryLow = Compared(MarkerKind::hcg, Comparison::AtMost, kRuleVeryLowMoM);
constexpr MarkerComparison kE3AtMostVeryLow = Compared(MarkerKind::e3, Comparison::AtMost, kRuleVeryLowMoM);

// clang-format off
constexpr ProfileRule kRules[] = {
    {1, "Triplo Test dans la zone à risque élevé de Trisomie 21",
     {kLowDenominator},
     {Set("Erreur de calcul", "Vérifiez l'âge gestationnel+++"),
      RuleOutput{Mode::Append, " Trisomie 21", " Caryotype"},
      std::nullopt,
      std::nullopt}},
    {2, "PROFIL: Elevation isolée AFP > 2,5 MoM",
     {kAfpAtLeastVeryHigh, kHcgAtMostHigh, kHcgAtLeastLow},
     {Set("Métrorragies", ""),
      Cleared,
      Set("Spina, Anencéphalie, Laparoschosis, Omphalocèle", "Contrôle écho, Crâne, Rachis, Ombilic, Reins"),
      Cleared}},
    {3, "Emballement global AFP + HCG",
     {kAfpAtLeastVeryHigh, kHcgAtLeastHigh},
     {Set("Gémellaire", "Echographie"),
      Set("Triploidie, T13", "Caryotype"),
      Cleared,
      Set("MFIU, RCIU, MPA, Oligoamnios", "Echographie")}},
    {4, "",
     {kAfpAtLeastVeryHigh, kHcgAtLeastVeryHigh},
     {Set("Gémellaire, Erreur de terme", "Dynamique des MS sur second prélèvement"),
      Set("Triploidie, T16 Mosaique", "Caryotype"),
      Cleared,
      Cleared}},
    {5, "",
     {kAfpAtLeastVeryHigh, kHcgAtMostLow},
     {Cleared,
      Cleared,
      Cleared,
      Set("Mort Foetale in Utéro (MFIU)", "Echographie")}},
    {6, "Profil T21 = AFP bas + HCG haut",
     {kAfpAtMostLow, kHcgAtLeastHigh},
     {Cleared,
      Set("T21", "Caryotype"),
      Cleared,
      Cleared}},
    {7, "Effondrement isolé AFP",
     {kAfpAtMostLow, kHcgAtMostHigh, kHcgAtLeastLow},
     {Set("Déficit congénital en AFP", "Pas de conséquence foetale"),
      Set("T21", "Caryotype"),
      Set("Syndrôme de Williams", "Echo Cardio"),
      Cleared}},
    {8, "Effondrement global",
     {kAfpAtMostLow, kHcgAtMostLow},
     {Cleared,
      Set("*T18* T13, Triploidie", "Caryotype"),
      Cleared,
      Set("RCIU", "Echographie, Biométrie, Doppler")}},
    {9, "Elévation isolée HCG",
     {kAfpAtLeastLow, kAfpAtMostVeryHigh, kHcgAtLeastVeryHigh},
     {Set("Jumeaux, Ins.Rénale Mater.", "Echographie, Biologie"),
      Set("Triploidie, Turner (45 X0), Placenta (T16)", "Caryotype"),
      Set("Môle", "Echographie"),
      Set("HTA,HELLP,LUPUS", "Echographie, Biométrie, Dopplers Art.U, Biologie")}},
    {10, "Effondremnt isolé HCG",
     {kAfpAtLeastLow, kAfpAtMostVeryHigh, kHcgAtMostVeryLow},
     {Cleared,
      Set("T18,T13,Triploidie", "Caryotype"),
      Cleared,
      Set("RCIU", "Echographie, Biométrie, Dopplers")}},
    {11, "Effondrement isolé Estriol",
     {kE3AtMostVeryLow, kAfpAtLeastLow, kAfpAtMostVeryHigh},
     {Cleared,
      Set("Ichtyose X", ""),
      Set("Syndrome de Smith-Lemli-Opitz (SLO)", "Echographie"),
      Cleared}},
};
// clang-format on

} // namespace

std::span<const ProfileRule> ProfileRuleTable()
{
    return kRules;
}

ProfileFindings BlankFindings()
{
    ProfileFindings blank;
    // Because the final loop alerts any non-empty finding, this "..." keeps the false-positives
    // lamp active even when no rule holds, until some rule replaces or clears it.
    blank[FindingCategory::fauxpo].finding = "...";
    return blank;
}

ProfileFindings AnalyserProfil(const ProfileInputs& inputs)
{
    ProfileFindings result = BlankFindings();
    // Rules are not exclusive. For example, when rules 3 and 4 both hold, rule 4, which comes
    // later, replaces rule 3's first two categories and clears its fourth category.
    for (const ProfileRule& rule : kRules) {
        if (!rule.condition.Holds(inputs))
            continue;
        for (FindingCategory category : kAllCategories) {
            const auto& output = rule.outputs[Index(category)];
            if (!output)
                continue;
            CategoryFinding& target = result[category];
            // Appended text is added to whatever the category already holds. On an empty finding,
            // rule 1's leading space stays, giving " Trisomie 21".
            if (output->mode == Mode::Append) {
                target.finding += output->finding;
                target.action += output->action;
            } else {
                target.finding = output->finding;
                target.action = output->action;
            }
        }
    }
    // Only the finding decides the alert. An action without a finding does not alert, while rule
    // 2's "Métrorragies", which has an empty action, does.
    for (CategoryFinding& category : result.categories)
        category.alert = !category.finding.empty();
    return result;
}
