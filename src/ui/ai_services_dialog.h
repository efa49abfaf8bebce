#pragma once

#include "services/ai_settings.h"
#include "services/service_check.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace km::ui {

class RoundedButton;

/// The AI services window. Per service a masked key field, a model field (empty means the
/// built-in default, shown greyed in the empty field) and, for the OpenAI-compatible
/// service, its address; each field is filled with the setting in use and stores what it
/// holds when it loses the keyboard focus or Return is pressed in it (when it differs from
/// what the field last loaded or stored, so that a setting that only lives in the
/// environment is not copied to disk by passing through), and then says "saved" under the
/// service's fields. Esc closes the window as Close does. A "check" button per service asks
/// it for its model list on a worker thread and says the outcome in one line under its
/// fields. A setting that cannot be stored, or a settings file that cannot be read, is said
/// in the window. Key values are never shown in clear or logged. A top-level window of its
/// own, owned by `owner`, neither modal nor resizable, deleted when closed (a check under way
/// is then stopped and its answer dropped). Window thread only.
class AiServicesDialog : public QWidget {
    Q_OBJECT
public:
    /// What the window reaches outside itself.
    struct Seams {
        /// Runs work on a worker thread of its own.
        std::function<void(std::function<void()>)> start_worker;
        /// Asks a service (names::check_ai_service). Called on the worker.
        std::function<names::ServiceCheck(names::AiServiceId, const names::AiService&)> check;
        /// The models the window's jobs picked for a retired default.
        std::shared_ptr<names::ModelPicks> picks;
    };

    AiServicesDialog(QWidget* owner, Seams seams);
    ~AiServicesDialog() override;

    QLineEdit* key_entry(names::AiServiceId id) const;
    QLineEdit* model_entry(names::AiServiceId id) const;
    /// The OpenAI-compatible service's base address.
    QLineEdit* address_entry() const { return m_address; }
    RoundedButton* check_button(names::AiServiceId id) const;
    /// The outcome of the last check of the service; empty before the first.
    QLabel* check_label(names::AiServiceId id) const;
    /// Says why the last setting could not be stored, or why the settings file cannot be
    /// read; hidden while there is nothing to say.
    QLabel* status_label() const { return m_status; }
    RoundedButton* close_button() const { return m_close; }
    /// A chosen AI method that fails ends the run rather than giving way to auto; stored
    /// as soon as it is ticked or cleared.
    QCheckBox* no_fallback_check() const { return m_no_fallback; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Esc closes the window, storing the field being typed in as leaving it would.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Field {
        QLineEdit* entry;
        QString member;
        QString stored;
    };
    struct ServiceRows {
        names::AiServiceId id;
        QLineEdit* key = nullptr;
        QLineEdit* model = nullptr;
        RoundedButton* check = nullptr;
        QLabel* outcome = nullptr;
    };

    void add_service(names::AiServiceId id, const QString& title);
    QLineEdit* add_field(QWidget* parent, const QString& label, const QString& member,
                         const QString& value, const QString& greyed, bool masked);
    void store(Field& field);
    bool store_all(const ServiceRows& rows);
    void run_check(ServiceRows& rows);
    void show_check(names::AiServiceId id, const names::ServiceCheck& check);
    const ServiceRows& rows_of(names::AiServiceId id) const;
    void fit_height();

    Seams m_seams;
    std::stop_source m_stop;
    std::vector<Field> m_fields;
    std::vector<ServiceRows> m_services;
    QLineEdit* m_address = nullptr;
    QLabel* m_status = nullptr;
    RoundedButton* m_close = nullptr;
    QCheckBox* m_no_fallback = nullptr;
};

}  // namespace km::ui
