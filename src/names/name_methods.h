#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace km::names {

/// The id of the method that takes the names from a list file of the DJ's own.
inline const QString CUSTOM_LIST_METHOD = QStringLiteral("txt_custom");

/// How fake names are made.
enum class NameMethodKind {
    ai,             ///< an AI service, with auto as its fallback
    swap_rules,     ///< "auto": the swap rules, with the shipped list for what they leave
    shuffle_mix,    ///< the set's own artists and titles remixed
    word_scramble,  ///< the words of each name scrambled
    shipped_list,   ///< the lines of the shipped list file
    own_list,       ///< the lines of a list file of the DJ's own
    unknown,        ///< no method of the table: no names
};

/// One fake-name method as the dispatch, the window and the terminal know it.
struct NameMethod {
    QString id;  ///< what the window and the terminal take: "claude"; an AI method's is its
                 ///< service's method id (ai_service_for_method)
    NameMethodKind kind;
    QString label;    ///< the window's caption
    QString summary;  ///< the terminal's help, man page and completions
};

/// Every method, in the order the window lists them. Any thread.
const QList<NameMethod>& name_methods();

/// The method's caption in the window, in the language in use. Any thread.
QString shown_label(const NameMethod& method);

/// The method with this id; nothing for an unknown id. Any thread.
const NameMethod* name_method(const QString& id);

/// The ids of every method, in order. Any thread.
QStringList name_method_ids();

/// The ids of the methods that ask an AI service, in order. Any thread.
QStringList ai_method_ids();

}  // namespace km::names
