#include "orlith_engine/cmd/insert.h"

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::insert {

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    return {
        {.id = "insert.table", .label = "Table", .menu = {"Insert", "Tables"}, .shortcut = "Cmd+T",
         .params = "{range?, header?: true, style?: \"TableStyleMedium2\", name?}", .enabled = has_doc,
         .run = insert_table, .journaled = true, .undoable = true},
        {.id = "home.formatAsTable", .label = "Format as Table", .menu = {"Home", "Styles"},
         .params = "{range?, style: \"TableStyleMedium2\", header?}", .enabled = has_doc, .run = insert_table,
         .journaled = true, .undoable = true},
        {.id = "insert.chart", .label = "Insert Chart", .menu = {"Insert", "Charts"},
         .params = "{range?, type?: column|bar|line|pie|doughnut|area|scatter|bubble|radar|combo|histogram|waterfall|"
                   "funnel|treemap|sunburst|boxWhisker|stock, subtype?: clustered|stacked|stacked100|markers, title?, "
                   "at?: \"H2\", width?, height?}",
         .enabled = has_doc, .run = insert_chart, .journaled = true, .undoable = true},
        {.id = "insert.recommendedCharts", .label = "Recommended Charts", .menu = {"Insert", "Charts"},
         .params = "{range?, type?, subtype?} (no type: the first of insert.chartRecommendations; the ribbon button "
                   "opens the dialog)",
         .enabled = has_doc, .run = recommended_charts, .journaled = true, .undoable = true},
        {.id = "insert.chartRecommendations", .label = "Chart Recommendations",
         .params = "{range?} \u2192 [{type, subtype, label}] chart types that suit the data's shape, best first",
         .enabled = has_doc, .run = chart_recommendations, .journaled = false, .undoable = false},
        {.id = "chart.set", .label = "Chart Properties", .menu = {"Chart Design"},
         .params = "{chart?: id, type?, title?, legend?: none|bottom|top|left|right, dataLabels?, gridlines?, style?, "
                   "xTitle?, yTitle?, at?, width?, height?, dx?, dy?}",
         .enabled = has_doc, .run = chart_set, .journaled = true, .undoable = true},
        {.id = "chart.switchRowColumn", .label = "Switch Row/Column", .menu = {"Chart Design", "Data"},
         .params = "{chart?}", .enabled = has_doc, .run = chart_switch, .journaled = true, .undoable = true},
        {.id = "chart.delete", .label = "Delete Chart", .params = "{chart?}", .enabled = has_doc,
         .run = chart_delete, .journaled = true, .undoable = true},
        {.id = "insert.sparkline", .label = "Sparklines", .menu = {"Insert", "Sparklines"},
         .params = "{range: \"B2:M2\", location: \"N2\", type?: line|column|winLoss, markers?}",
         .enabled = has_doc, .run = insert_sparkline, .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::insert
